"""Plants, animals and objects of the twelve months, drawn as flat hwatu shapes.

Every function draws into a cairo context in card units (a card is 118 x 182) and
leaves the current path empty.  Colours come from the shared palette.
"""
import math

from common import (PAL, ellipse, fill_stroke, poly, rgrad, rng, set_rgb, smooth,
                    star_path, vgrad)

INK = PAL['ink']


def stroke_curve(ctx, pts, width, color, alpha=1.0):
    ctx.new_path()
    smooth(ctx, pts)
    set_rgb(ctx, color, alpha)
    ctx.set_line_width(width)
    ctx.stroke()


def tapered_branch(ctx, pts, w0, w1, color):
    """A branch drawn as a run of segments whose width shrinks from w0 to w1."""
    n = len(pts) - 1
    for i in range(n):
        t = i / max(1, n - 1)
        ctx.new_path()
        ctx.move_to(*pts[i])
        ctx.line_to(*pts[i + 1])
        set_rgb(ctx, color)
        ctx.set_line_width(w0 + (w1 - w0) * t)
        ctx.stroke()


def sample_curve(pts, steps=24):
    """Points along a Catmull-Rom curve (for branches and strands)."""
    out = []
    P = [pts[0]] + list(pts) + [pts[-1]]
    for i in range(len(pts) - 1):
        p0, p1, p2, p3 = P[i], P[i + 1], P[i + 2], P[i + 3]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    out.append(pts[-1])
    return out


def branch(ctx, pts, w0, w1, color=None):
    tapered_branch(ctx, sample_curve(pts, 10), w0, w1, color or PAL['brown_dark'])


# ---------------------------------------------------------------- skies and ground
def sky_band(ctx, y0, y1, top, bottom, x0=0, x1=118):
    ctx.new_path()
    ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
    ctx.set_source(vgrad(y0, y1, [(0, top), (1, bottom)]))
    ctx.fill()


def hill(ctx, pts, color):
    ctx.new_path()
    smooth(ctx, pts)
    ctx.line_to(pts[-1][0], 200)
    ctx.line_to(pts[0][0], 200)
    ctx.close_path()
    set_rgb(ctx, color)
    ctx.fill()


def rain(ctx, seed, y0=0, y1=182, n=18, color=(0.35, 0.40, 0.55), alpha=0.6):
    r = rng(seed)
    set_rgb(ctx, color, alpha)
    ctx.set_line_width(0.9)
    for _ in range(n):
        x = r.uniform(0, 118)
        y = r.uniform(y0, y1 - 14)
        ctx.new_path()
        ctx.move_to(x, y)
        ctx.line_to(x - 4, y + 14)
        ctx.stroke()


# ---------------------------------------------------------------- January: pine
def pine_fan(ctx, cx, cy, r, angle=0.0, color=None):
    """A fan of pine needles: a half disc of dark green ruled with black needles."""
    color = color or PAL['green']
    a0, a1 = angle - math.pi * 0.95, angle - math.pi * 0.05
    ctx.new_path()
    ctx.move_to(cx, cy)
    ctx.arc(cx, cy, r, a0, a1)
    ctx.close_path()
    set_rgb(ctx, color)
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ctx.set_line_width(0.7)
    n = int(r * 0.9)
    for i in range(1, n):
        a = a0 + (a1 - a0) * i / n
        ctx.new_path()
        ctx.move_to(cx + math.cos(a) * r * 0.18, cy + math.sin(a) * r * 0.18)
        ctx.line_to(cx + math.cos(a) * r * 0.98, cy + math.sin(a) * r * 0.98)
        set_rgb(ctx, PAL['green_dark'])
        ctx.stroke()
    ellipse(ctx, cx, cy, r * 0.16, r * 0.16)
    set_rgb(ctx, PAL['brown_dark'])
    ctx.fill()


def pine(ctx, variant=0):
    # trunk rising from the lower left, boughs of needle fans
    branch(ctx, [(-4, 150), (26, 118), (40, 80), (58, 50), (96, 30), (124, 22)], 11, 4)
    branch(ctx, [(40, 82), (70, 84), (100, 70)], 5, 2.5)
    branch(ctx, [(30, 110), (12, 100), (-2, 96)], 4, 2)
    fans = [(58, 44, 19, 0.1), (92, 26, 16, 0.25), (24, 92, 15, -0.3), (86, 66, 17, 0.2),
            (40, 62, 13, -0.1), (112, 58, 12, 0.4), (8, 88, 12, -0.2)]
    for (x, y, r, a) in fans:
        pine_fan(ctx, x, y, r, a)


# ---------------------------------------------------------------- February: plum
def blossom(ctx, cx, cy, r, petal, centre=None, n=5, rot=0.0, outline=None):
    for i in range(n):
        a = rot + i * 2 * math.pi / n
        ellipse(ctx, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.52, r * 0.52)
    set_rgb(ctx, petal)
    ctx.fill()
    if outline:
        for i in range(n):
            a = rot + i * 2 * math.pi / n
            ellipse(ctx, cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.52, r * 0.52)
        set_rgb(ctx, outline)
        ctx.set_line_width(0.6)
        ctx.stroke()
    ellipse(ctx, cx, cy, r * 0.28, r * 0.28)
    set_rgb(ctx, centre or PAL['yellow'])
    ctx.fill()


def plum(ctx, variant=0):
    branch(ctx, [(-4, 40), (20, 46), (44, 38), (70, 52), (92, 46), (124, 60)], 7, 3)
    branch(ctx, [(44, 38), (52, 18), (62, 4)], 4, 2)
    branch(ctx, [(70, 52), (78, 80), (74, 104)], 4, 2)
    branch(ctx, [(20, 46), (14, 70), (20, 92)], 3.5, 2)
    spots = [(18, 36), (36, 48), (50, 24), (60, 10), (66, 42), (84, 56), (100, 44), (112, 64),
             (78, 74), (72, 96), (10, 62), (22, 84), (94, 34), (30, 32)]
    for i, (x, y) in enumerate(spots):
        blossom(ctx, x, y, 7.2 if i % 3 else 8.5, PAL['crimson'], PAL['yellow'], rot=i * 0.7,
                outline=PAL['red_dark'])


# ---------------------------------------------------------------- March: cherry
def cherry(ctx, variant=0, low=False):
    # a cloud of blossoms over the upper card
    r = rng(300 + variant)
    y_max = 96 if not low else 130
    for i in range(46):
        x = r.uniform(2, 116)
        y = r.uniform(4, y_max) * (0.55 + 0.45 * r.random())
        col = PAL['pink'] if i % 3 else (1.0, 0.93, 0.95)
        blossom(ctx, x, y, r.uniform(6, 9), col, (0.92, 0.30, 0.40), rot=r.uniform(0, 6),
                outline=(0.80, 0.35, 0.45))
    branch(ctx, [(-4, 20), (30, 30), (64, 22), (124, 34)], 4, 2, PAL['brown'])


def curtain(ctx):
    """The cherry-viewing curtain: red and white panels with a crest."""
    top, bottom = 96, 182
    # rail
    ctx.new_path()
    ctx.rectangle(0, top - 4, 118, 6)
    set_rgb(ctx, PAL['brown_dark'])
    ctx.fill()
    panels = 5
    w = 118 / panels
    for i in range(panels):
        x = i * w
        ctx.new_path()
        ctx.move_to(x, top)
        ctx.line_to(x + w, top)
        ctx.curve_to(x + w + 1, 140, x + w - 1, 160, x + w + 1, bottom)
        ctx.line_to(x + 1, bottom)
        ctx.curve_to(x - 1, 160, x + 1, 140, x, top)
        ctx.close_path()
        set_rgb(ctx, PAL['red'] if i % 2 == 0 else PAL['cream'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['red_dark'])
        ctx.set_line_width(0.8)
        ctx.stroke()
    # gold crest
    cx, cy = 59, 140
    ellipse(ctx, cx, cy, 16, 16)
    set_rgb(ctx, PAL['gold'])
    ctx.fill_preserve()
    set_rgb(ctx, PAL['ink'])
    ctx.set_line_width(1.2)
    ctx.stroke()
    blossom(ctx, cx, cy, 11, PAL['pink'], PAL['crimson'], outline=PAL['red_dark'])


# ---------------------------------------------------------------- April: wisteria
def wisteria_strand(ctx, x, y0, length, sway, seed):
    r = rng(seed)
    pts = sample_curve([(x, y0), (x + sway * 0.5, y0 + length * 0.5), (x + sway, y0 + length)], 8)
    stroke_curve(ctx, [(x, y0 - 2), (x + sway * 0.5, y0 + length * 0.5), (x + sway, y0 + length)],
                 1.2, INK)
    for i, (px, py) in enumerate(pts[::2]):
        t = i / max(1, len(pts[::2]) - 1)
        w = 5.5 * (1 - t * 0.65)
        ellipse(ctx, px - w * 0.6, py, w * 0.75, 2.6, 0.4)
        ellipse(ctx, px + w * 0.6, py + 1.5, w * 0.75, 2.6, -0.4)
        set_rgb(ctx, PAL['ink_soft'] if i % 2 else INK)
        ctx.fill()
        if r.random() < 0.35:
            ellipse(ctx, px + r.uniform(-5, 5), py + 2, 1.6, 1.6)
            set_rgb(ctx, PAL['crimson'])
            ctx.fill()


def wisteria(ctx, variant=0):
    branch(ctx, [(-4, 10), (40, 6), (80, 12), (124, 4)], 5, 3, PAL['brown_dark'])
    strands = [(10, 8, 120, 6), (26, 8, 150, -4), (44, 8, 110, 8), (62, 10, 160, 3), (80, 11, 125, -6),
               (98, 9, 150, 5), (112, 7, 100, -3)]
    for i, (x, y, l, s) in enumerate(strands):
        wisteria_strand(ctx, x, y, l, s, 400 + i + variant * 10)


# ---------------------------------------------------------------- May: iris
def iris_leaf(ctx, x, y, h, lean, w=5):
    ctx.new_path()
    ctx.move_to(x - w, y)
    ctx.curve_to(x - w * 0.6, y - h * 0.5, x + lean * 0.6, y - h * 0.8, x + lean, y - h)
    ctx.curve_to(x + lean * 0.5 + w * 0.3, y - h * 0.75, x + w * 0.8, y - h * 0.4, x + w, y)
    ctx.close_path()
    set_rgb(ctx, PAL['green_dark'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(0.6)
    ctx.stroke()


def iris_flower(ctx, cx, cy, s=1.0):
    col, dark = PAL['purple'], PAL['purple_dark']
    # three falls drooping, three standards up
    for a in (-2.3, -0.85, 0.75):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.curve_to(4 * s, -3 * s, 11 * s, -5 * s, 13 * s, 0)
        ctx.curve_to(11 * s, 5 * s, 4 * s, 3 * s, 0, 0)
        ctx.close_path()
        ctx.restore()
        set_rgb(ctx, col)
        ctx.fill_preserve()
        set_rgb(ctx, dark)
        ctx.set_line_width(0.7)
        ctx.stroke()
    for a in (-math.pi / 2 - 0.45, -math.pi / 2 + 0.45):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.curve_to(3 * s, -2.5 * s, 8 * s, -3 * s, 10 * s, 0)
        ctx.curve_to(8 * s, 3 * s, 3 * s, 2.5 * s, 0, 0)
        ctx.close_path()
        ctx.restore()
        set_rgb(ctx, dark)
        ctx.fill()
    ellipse(ctx, cx, cy + 1, 2.2 * s, 2.2 * s)
    set_rgb(ctx, PAL['yellow'])
    ctx.fill()


def iris(ctx, variant=0, flowers=True):
    base = 182
    leaves = [(12, 120, 10), (24, 150, -6), (34, 132, 14), (48, 164, 4), (60, 140, -10),
              (72, 158, 8), (86, 130, -4), (98, 150, 10), (110, 120, -8)]
    for (x, h, lean) in leaves:
        iris_leaf(ctx, x, base, h, lean)
    if flowers:
        for (x, y) in ((30, 46), (64, 30), (96, 52), (46, 76), (84, 82)):
            stroke_curve(ctx, [(x, y), (x + 1, y + 40)], 1.3, PAL['green_dark'])
            iris_flower(ctx, x, y, 1.05)


def bridge(ctx):
    """The eight-plank bridge: a zigzag of boards across the iris marsh."""
    planks = [((-10, 112), (40, 96)), ((30, 98), (80, 118)), ((70, 116), (128, 98))]
    for (x0, y0), (x1, y1) in planks:
        d = 13
        ctx.new_path()
        poly(ctx, [(x0, y0), (x1, y1), (x1, y1 + d), (x0, y0 + d)])
        set_rgb(ctx, (0.72, 0.50, 0.22))
        ctx.fill_preserve()
        set_rgb(ctx, PAL['brown_dark'])
        ctx.set_line_width(1.3)
        ctx.stroke()
        # boards
        for k in range(1, 6):
            t = k / 6
            ctx.new_path()
            ctx.move_to(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            ctx.line_to(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + d)
            ctx.set_line_width(0.8)
            ctx.stroke()
        # posts
        for (px, py) in ((x0 + 4, y0 + d), (x1 - 4, y1 + d)):
            ctx.new_path()
            ctx.rectangle(px - 2, py, 4, 12)
            set_rgb(ctx, PAL['brown_dark'])
            ctx.fill()


# ---------------------------------------------------------------- June: peony
def peony_flower(ctx, cx, cy, r):
    for ring, (rr, col) in enumerate(((1.0, PAL['red_dark']), (0.82, PAL['crimson']), (0.6, PAL['red_light']),
                                      (0.38, PAL['crimson']))):
        n = 9 - ring
        for i in range(n):
            a = i * 2 * math.pi / n + ring * 0.4
            ellipse(ctx, cx + math.cos(a) * r * rr * 0.55, cy + math.sin(a) * r * rr * 0.45,
                    r * rr * 0.5, r * rr * 0.42, a)
        set_rgb(ctx, col)
        ctx.fill()
    ellipse(ctx, cx, cy, r * 0.16, r * 0.14)
    set_rgb(ctx, PAL['yellow'])
    ctx.fill()


def peony_leaf(ctx, cx, cy, s, rot):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.scale(s, s)
    ctx.new_path()
    # three-lobed leaf
    ctx.move_to(0, 0)
    ctx.curve_to(-6, -4, -12, -14, -4, -22)
    ctx.curve_to(-2, -16, 0, -20, 0, -28)
    ctx.curve_to(2, -20, 4, -16, 6, -22)
    ctx.curve_to(12, -14, 6, -4, 0, 0)
    ctx.close_path()
    ctx.restore()
    set_rgb(ctx, PAL['green_dark'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(0.7)
    ctx.stroke()


def peony(ctx, variant=0):
    for (x, y, s, a) in ((20, 150, 1.6, -0.6), (40, 168, 1.5, 0.2), (80, 166, 1.6, -0.3), (100, 148, 1.5, 0.7),
                         (60, 140, 1.4, 0.0), (10, 118, 1.3, -1.0), (110, 112, 1.3, 1.0)):
        peony_leaf(ctx, x, y, s, a)
    peony_flower(ctx, 40, 108, 24)
    peony_flower(ctx, 86, 122, 20)
    if variant == 1:
        for (x, y, s, a) in ((70, 76, 1.3, 0.5), (96, 64, 1.2, 1.2), (50, 64, 1.1, -0.6)):
            peony_leaf(ctx, x, y, s, a)
        peony_flower(ctx, 78, 52, 19)


def butterfly(ctx, cx, cy, s, rot, wing, spot):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.scale(s, s)
    for side in (-1, 1):
        ellipse(ctx, side * 7, -6, 8, 10, side * 0.5)
        set_rgb(ctx, wing)
        ctx.fill_preserve()
        set_rgb(ctx, INK)
        ctx.set_line_width(1.2)
        ctx.stroke()
        ellipse(ctx, side * 6, 7, 5.5, 6.5, -side * 0.4)
        set_rgb(ctx, wing)
        ctx.fill_preserve()
        set_rgb(ctx, INK)
        ctx.stroke()
        ellipse(ctx, side * 8, -8, 3, 3.6)
        set_rgb(ctx, spot)
        ctx.fill()
        ellipse(ctx, side * 6, 8, 2, 2)
        set_rgb(ctx, PAL['crimson'])
        ctx.fill()
    ellipse(ctx, 0, 0, 2.2, 10)
    set_rgb(ctx, INK)
    ctx.fill()
    for side in (-1, 1):
        ctx.new_path()
        ctx.move_to(0, -9)
        ctx.curve_to(side * 2, -14, side * 4, -16, side * 6, -17)
        ctx.set_line_width(0.8)
        ctx.stroke()
    ctx.restore()


# ---------------------------------------------------------------- July: bush clover
def clover(ctx, variant=0, boar=False):
    r = rng(700 + variant)
    arches = [[(-4, 70), (30, 40), (70, 34), (120, 52)],
              [(-4, 110), (24, 84), (60, 70), (100, 78), (122, 96)],
              [(0, 30), (40, 14), (90, 10), (122, 22)]]
    if not boar:
        arches.append([(-4, 150), (30, 128), (70, 124), (122, 140)])
    for k, arch in enumerate(arches):
        stroke_curve(ctx, arch, 1.4, PAL['brown_dark'])
        for (px, py) in sample_curve(arch, 6)[1::2]:
            for side in (-1, 1):
                a = r.uniform(0.6, 1.3) * side + math.pi / 2
                ellipse(ctx, px + math.cos(a) * 5, py + math.sin(a) * 5, 4.2, 2.2, a)
                set_rgb(ctx, PAL['crimson'] if r.random() < 0.7 else PAL['red_dark'])
                ctx.fill()
    # little purple-red flowers
    for _ in range(10):
        ellipse(ctx, r.uniform(6, 112), r.uniform(10, 120 if boar else 150), 1.8, 1.8)
        set_rgb(ctx, PAL['purple'])
        ctx.fill()


def boar(ctx):
    ctx.save()
    ctx.translate(60, 140)
    # body
    ctx.new_path()
    smooth(ctx, [(-40, 6), (-36, -12), (-18, -24), (8, -26), (28, -18), (40, -8), (48, 0), (44, 8),
                 (30, 10), (10, 16), (-20, 16), (-38, 12)], close=True)
    set_rgb(ctx, (0.30, 0.18, 0.10))
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1.4)
    ctx.stroke()
    # bristles on the back
    for i in range(9):
        x = -30 + i * 7
        ctx.new_path()
        ctx.move_to(x, -20 - (4 if 2 < i < 7 else 0))
        ctx.line_to(x + 3, -28 - (4 if 2 < i < 7 else 0))
        ctx.set_line_width(1.2)
        ctx.stroke()
    # snout, tusk, eye, ear
    ellipse(ctx, 49, 1, 3, 4)
    set_rgb(ctx, (0.55, 0.35, 0.25))
    ctx.fill()
    ctx.new_path()
    ctx.move_to(42, 6)
    ctx.curve_to(46, 10, 50, 8, 50, 3)
    set_rgb(ctx, PAL['cream'])
    ctx.set_line_width(2)
    ctx.stroke()
    ellipse(ctx, 32, -8, 2, 2)
    set_rgb(ctx, PAL['crimson'])
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(22, -18), (28, -28), (30, -16)])
    set_rgb(ctx, INK)
    ctx.fill()
    # legs
    for (x, d) in ((-30, -4), (-16, 4), (14, -4), (28, 4)):
        ctx.new_path()
        ctx.move_to(x, 12)
        ctx.line_to(x + d, 28)
        ctx.set_line_width(5)
        set_rgb(ctx, (0.30, 0.18, 0.10))
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(x + d - 2, 28)
        ctx.line_to(x + d + 3, 28)
        set_rgb(ctx, INK)
        ctx.set_line_width(2.5)
        ctx.stroke()
    ctx.restore()


# ---------------------------------------------------------------- August: pampas
def pampas_hill(ctx, top=108, moon_sky=None):
    hill(ctx, [(-6, top + 24), (20, top + 4), (59, top - 6), (98, top + 4), (124, top + 24)], INK)
    # pampas plumes on the hill
    for i in range(14):
        x = 6 + i * 8
        y = top + 14 + (i % 3) * 14
        ctx.new_path()
        ctx.move_to(x, y + 40)
        ctx.curve_to(x + 1, y + 20, x + 4, y + 8, x + 8, y)
        set_rgb(ctx, (0.92, 0.90, 0.84))
        ctx.set_line_width(0.9)
        ctx.stroke()
        for k in range(3):
            ctx.new_path()
            ctx.move_to(x + 6 - k * 1.5, y + 3 + k * 4)
            ctx.line_to(x + 10 - k * 1.5, y + 1 + k * 4)
            ctx.set_line_width(0.7)
            ctx.stroke()


def full_moon(ctx, cx, cy, r):
    ellipse(ctx, cx, cy, r + 2.5, r + 2.5)
    set_rgb(ctx, (1, 0.95, 0.8), 0.35)
    ctx.fill()
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(rgrad(cx - r * 0.3, cy - r * 0.3, r * 0.1, r * 1.1,
                         [(0, (1, 1, 0.97)), (1, (0.98, 0.92, 0.76))]))
    ctx.fill()


def goose(ctx, cx, cy, s, flap):
    """A wild goose in flight, heading left: long neck, slim body, raised or lowered wings."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    ctx.rotate(-0.12)
    col, far = (0.12, 0.10, 0.10), (0.32, 0.28, 0.28)

    def wing(tip, colour, root=(-3, -1), back=(5, 0)):
        tx, ty = tip
        ctx.new_path()
        ctx.move_to(*root)
        ctx.curve_to(root[0] - 1, root[1] + ty * 0.45, tx - 6, ty * 0.95, tx, ty)
        ctx.curve_to(tx - 1, ty * 0.6, back[0] + 1, back[1] + ty * 0.25, *back)
        ctx.close_path()
        set_rgb(ctx, colour)
        ctx.fill()

    if flap:
        wing((-6, -17), far, (-4, -1), (6, 0))
    else:
        wing((13, 11), far, (-1, 1), (8, 0))
    # body, tail, neck and head
    ellipse(ctx, 1, 0, 11, 3.6, 0.05)
    set_rgb(ctx, col)
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(10, -1), (17, -3), (16, 1), (10, 2)])
    ctx.fill()
    ctx.new_path()
    ctx.move_to(-8, -0.5)
    ctx.line_to(-19, -3)
    ctx.set_line_width(2.6)
    ctx.stroke()
    ellipse(ctx, -20.5, -3.4, 2.8, 2.2)
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(-22.8, -4.2), (-27, -3.2), (-22.8, -2.4)])
    set_rgb(ctx, PAL['gold_dark'])
    ctx.fill()
    ellipse(ctx, -16.5, -2.6, 1.6, 1.0)
    set_rgb(ctx, PAL['cream'])
    ctx.fill()
    if flap:
        wing((8, -21), col, (-5, -1), (8, 0))
    else:
        wing((5, 18), col, (-5, 1), (7, 0))
    ctx.restore()


# ---------------------------------------------------------------- September: chrysanthemum
def chrysanthemum(ctx, cx, cy, r, petal=None, centre=None):
    petal = petal or PAL['yellow']
    centre = centre or PAL['orange']
    n = 18
    for ring, (rr, col) in enumerate(((1.0, petal), (0.68, petal))):
        for i in range(n):
            a = i * 2 * math.pi / n + ring * math.pi / n
            ellipse(ctx, cx + math.cos(a) * r * rr * 0.55, cy + math.sin(a) * r * rr * 0.55,
                    r * rr * 0.45, r * 0.11, a)
            set_rgb(ctx, col)
            ctx.fill_preserve()
            set_rgb(ctx, PAL['orange'] if ring == 0 else PAL['red'])
            ctx.set_line_width(0.5)
            ctx.stroke()
    ellipse(ctx, cx, cy, r * 0.26, r * 0.26)
    set_rgb(ctx, centre)
    ctx.fill_preserve()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(0.6)
    ctx.stroke()


def chrys_leaf(ctx, x, y, s, rot):
    """A lobed chrysanthemum leaf with a midrib."""
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(rot)
    ctx.scale(s, s)
    ctx.new_path()
    pts = [(0, 0), (-4, -3), (-8, -4), (-6, -8), (-9, -12), (-5, -14), (-6, -19), (-2, -18), (0, -24),
           (2, -18), (6, -19), (5, -14), (9, -12), (6, -8), (8, -4), (4, -3)]
    poly(ctx, pts)
    set_rgb(ctx, PAL['green'])
    ctx.fill_preserve()
    set_rgb(ctx, PAL['green_dark'])
    ctx.set_line_width(0.8)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.line_to(0, -20)
    ctx.stroke()
    ctx.restore()


def chrysanthemums(ctx, variant=0, cup=False):
    # stems and leaves from the bottom
    for (x0, x1, y1) in ((20, 28, 60), (60, 62, 40), (96, 90, 70)):
        stroke_curve(ctx, [(x0, 186), (x0 + 4, 130), (x1, y1)], 1.8, PAL['green_dark'])
    for (x, y, s, a) in ((14, 140, 1.2, -0.8), (34, 120, 1.1, 0.7), (66, 110, 1.2, -0.6), (88, 130, 1.1, 0.8),
                         (104, 160, 1.2, 0.4), (46, 168, 1.2, -0.3), (78, 172, 1.1, 0.2)):
        chrys_leaf(ctx, x, y, s, a)
    chrysanthemum(ctx, 28, 56, 19)
    chrysanthemum(ctx, 64, 34, 17, PAL['cream'], PAL['yellow'])
    chrysanthemum(ctx, 92, 68, 18)
    if not cup:
        chrysanthemum(ctx, 54, 96, 15, PAL['red_light'], PAL['yellow'])


def sake_cup(ctx, cx, cy):
    # foot
    ctx.new_path()
    poly(ctx, [(cx - 10, cy + 14), (cx + 10, cy + 14), (cx + 14, cy + 24), (cx - 14, cy + 24)])
    set_rgb(ctx, PAL['red_dark'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1)
    ctx.stroke()
    # bowl
    ctx.new_path()
    ctx.move_to(cx - 34, cy - 8)
    ctx.curve_to(cx - 30, cy + 14, cx + 30, cy + 14, cx + 34, cy - 8)
    ctx.close_path()
    set_rgb(ctx, PAL['crimson'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1.3)
    ctx.stroke()
    ellipse(ctx, cx, cy - 8, 34, 7)
    set_rgb(ctx, PAL['red'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ellipse(ctx, cx, cy - 8, 28, 5)
    set_rgb(ctx, PAL['red_dark'])
    ctx.fill()


# ---------------------------------------------------------------- October: maple
def maple_leaf(ctx, cx, cy, r, rot, col):
    """A palmate maple leaf: five pointed lobes and a short stem."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    lobes = [(-90, 1.0), (-50, 0.86), (-130, 0.86), (-12, 0.55), (-168, 0.55)]
    ctx.new_path()
    for (deg, ln) in lobes:
        a = math.radians(deg)
        L = r * ln
        ca, sa = math.cos(a), math.sin(a)
        px, py = -sa, ca          # perpendicular
        w = L * 0.30
        tip = (ca * L, sa * L)
        ctx.move_to(0, 0)
        ctx.curve_to(ca * L * 0.3 + px * w, sa * L * 0.3 + py * w, ca * L * 0.7 + px * w * 0.8,
                     sa * L * 0.7 + py * w * 0.8, *tip)
        ctx.curve_to(ca * L * 0.7 - px * w * 0.8, sa * L * 0.7 - py * w * 0.8, ca * L * 0.3 - px * w,
                     sa * L * 0.3 - py * w, 0, 0)
        ctx.close_path()
    set_rgb(ctx, col)
    ctx.fill()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(0.6)
    for (deg, ln) in lobes:
        a = math.radians(deg)
        ctx.new_path()
        ctx.move_to(0, 0)
        ctx.line_to(math.cos(a) * r * ln * 0.8, math.sin(a) * r * ln * 0.8)
        ctx.stroke()
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.line_to(0, r * 0.55)
    ctx.set_line_width(0.9)
    ctx.stroke()
    ctx.restore()


def maples(ctx, variant=0, deer=False):
    branch(ctx, [(-4, 30), (30, 24), (60, 34), (90, 26), (124, 38)], 4.5, 2.5)
    branch(ctx, [(60, 34), (70, 60), (64, 90)], 3, 1.8)
    r = rng(1000 + variant)
    spots = [(10, 40), (24, 16), (40, 36), (54, 18), (74, 44), (88, 14), (104, 40), (112, 18),
             (64, 70), (70, 94), (46, 60), (92, 64)]
    if not deer:
        spots += [(20, 80), (100, 96), (40, 118), (84, 128), (16, 140), (60, 150), (104, 150)]
    for i, (x, y) in enumerate(spots):
        col = PAL['crimson'] if i % 3 else PAL['red_light']
        if i % 5 == 4:
            col = PAL['orange']
        maple_leaf(ctx, x, y, r.uniform(10, 13), r.uniform(-0.6, 0.6), col)


def deer(ctx):
    ctx.save()
    ctx.translate(60, 128)
    brown, dark = (0.70, 0.42, 0.18), PAL['brown_dark']
    # body
    ctx.new_path()
    smooth(ctx, [(-30, -4), (-20, -14), (4, -14), (20, -12), (28, -4), (22, 8), (0, 10), (-24, 8)], close=True)
    set_rgb(ctx, brown)
    ctx.fill_preserve()
    set_rgb(ctx, dark)
    ctx.set_line_width(1.2)
    ctx.stroke()
    # neck and head turned back
    ctx.new_path()
    poly(ctx, [(18, -10), (26, -34), (34, -34), (28, -6)])
    set_rgb(ctx, brown)
    ctx.fill_preserve()
    set_rgb(ctx, dark)
    ctx.stroke()
    ctx.new_path()
    smooth(ctx, [(24, -36), (30, -42), (40, -40), (44, -34), (38, -30), (28, -30)], close=True)
    set_rgb(ctx, brown)
    ctx.fill_preserve()
    set_rgb(ctx, dark)
    ctx.stroke()
    ellipse(ctx, 36, -37, 1.3, 1.3)
    set_rgb(ctx, INK)
    ctx.fill()
    # antlers
    for (pts) in ([(30, -42), (26, -54), (20, -60)], [(27, -50), (32, -58)],
                  [(34, -42), (38, -54), (44, -58)], [(37, -51), (34, -60)]):
        stroke_curve(ctx, pts, 1.6, dark)
    # ear
    ctx.new_path()
    poly(ctx, [(26, -38), (18, -42), (24, -34)])
    set_rgb(ctx, brown)
    ctx.fill()
    # spots
    for (x, y) in ((-18, -6), (-8, -8), (2, -6), (12, -8), (-12, 2), (6, 2)):
        ellipse(ctx, x, y, 2.2, 1.6)
        set_rgb(ctx, PAL['cream'])
        ctx.fill()
    # legs
    for (x, d) in ((-24, -3), (-16, 3), (12, -2), (20, 4)):
        stroke_curve(ctx, [(x, 6), (x + d, 22), (x + d, 36)], 3, brown)
        stroke_curve(ctx, [(x + d - 1, 35), (x + d + 2, 37)], 2.6, INK)
    # tail
    stroke_curve(ctx, [(-29, -6), (-34, -10)], 3, PAL['cream'])
    ctx.restore()


# ---------------------------------------------------------------- November: paulownia
def paulownia_leaf(ctx, cx, cy, r, rot, col=None, vein=None):
    col = col or INK
    vein = vein or (0.35, 0.35, 0.38)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(rot)
    ctx.new_path()
    smooth(ctx, [(0, r * 0.9), (-r * 0.8, r * 0.4), (-r, -r * 0.2), (-r * 0.55, -r * 0.8), (0, -r * 0.55),
                 (r * 0.55, -r * 0.8), (r, -r * 0.2), (r * 0.8, r * 0.4)], close=True)
    set_rgb(ctx, col)
    ctx.fill()
    set_rgb(ctx, vein)
    ctx.set_line_width(0.9)
    for a in (-2.2, -1.57, -0.9):
        ctx.new_path()
        ctx.move_to(0, r * 0.6)
        ctx.line_to(math.cos(a) * r * 0.75, math.sin(a) * r * 0.75)
        ctx.stroke()
    ctx.restore()


def paulownia(ctx, variant=0, colour=None, phoenix=False):
    col = colour or INK
    vein = (0.95, 0.75, 0.2) if colour else None
    leaves = [(30, 132, 30, -0.3), (88, 140, 30, 0.35), (58, 160, 26, 0.0), (8, 168, 20, -0.6),
              (112, 170, 20, 0.6)]
    if not phoenix:
        leaves += [(60, 110, 26, 0.05)]
    for (x, y, r, a) in leaves:
        paulownia_leaf(ctx, x, y, r, a, col, vein)
    # flower stalks rising above the leaves
    stalks = [(40, 98, 36), (78, 96, 40)] if phoenix else [(34, 80, 46), (62, 72, 50), (90, 82, 44)]
    for (x, y, h) in stalks:
        stroke_curve(ctx, [(x, y + h), (x + 2, y + h / 2), (x, y)], 2, PAL['green_dark'])
        for k in range(7):
            yy = y + k * h / 8
            for side in (-1, 1):
                ellipse(ctx, x + side * (8 - k * 0.6), yy, 3.4, 2.4, side * 0.4)
                set_rgb(ctx, PAL['purple'] if colour is None else PAL['yellow'])
                ctx.fill_preserve()
                set_rgb(ctx, PAL['purple_dark'] if colour is None else PAL['orange'])
                ctx.set_line_width(0.5)
                ctx.stroke()


def phoenix(ctx):
    """A phoenix rising: red head and crest, spread wings, long tail plumes."""
    ctx.save()
    ctx.translate(59, 58)
    # tail plumes sweeping down and out
    plumes = [((0, 10), (-30, 40), (-48, 70), PAL['green']), ((0, 10), (-10, 46), (-20, 84), PAL['orange']),
              ((0, 10), (12, 46), (22, 84), PAL['blue']), ((0, 10), (30, 40), (48, 70), PAL['green'])]
    for (p0, p1, p2, col) in plumes:
        ctx.new_path()
        ctx.move_to(*p0)
        ctx.curve_to(p1[0] - 6, p1[1], p2[0] - 4, p2[1] - 10, p2[0], p2[1])
        ctx.curve_to(p2[0] + 6, p2[1] - 8, p1[0] + 6, p1[1], p0[0] + 2, p0[1])
        ctx.close_path()
        set_rgb(ctx, col)
        ctx.fill_preserve()
        set_rgb(ctx, INK)
        ctx.set_line_width(0.8)
        ctx.stroke()
        ellipse(ctx, p2[0] - (p2[0] - p1[0]) * 0.2, p2[1] - 12, 3.5, 3.5)
        set_rgb(ctx, PAL['yellow'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['red'])
        ctx.stroke()
    # wings
    for side in (-1, 1):
        ctx.new_path()
        smooth(ctx, [(0, 0), (side * 16, -18), (side * 40, -28), (side * 52, -22), (side * 40, -12),
                     (side * 46, -6), (side * 30, 0), (side * 30, 8), (side * 10, 8)], close=True)
        set_rgb(ctx, PAL['crimson'])
        ctx.fill_preserve()
        set_rgb(ctx, INK)
        ctx.set_line_width(1.0)
        ctx.stroke()
        for k in range(4):
            ctx.new_path()
            ctx.move_to(side * (12 + k * 8), -4 - k * 3)
            ctx.line_to(side * (22 + k * 8), -16 - k * 2)
            set_rgb(ctx, PAL['yellow'])
            ctx.set_line_width(1.4)
            ctx.stroke()
    # body, neck and head
    ellipse(ctx, 0, 4, 9, 13)
    set_rgb(ctx, PAL['orange'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ctx.new_path()
    smooth(ctx, [(-3, -6), (-4, -20), (0, -30), (6, -32), (10, -28), (4, -24), (4, -8)], close=True)
    set_rgb(ctx, PAL['crimson'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ctx.new_path()
    poly(ctx, [(9, -30), (15, -28), (9, -26)])
    set_rgb(ctx, PAL['gold'])
    ctx.fill()
    ellipse(ctx, 4, -29, 1.2, 1.2)
    set_rgb(ctx, INK)
    ctx.fill()
    for k in range(3):
        stroke_curve(ctx, [(2, -32), (-2 - k * 3, -40 + k), (-6 - k * 4, -42 + k * 2)], 1.3, PAL['gold_dark'])
    ctx.restore()


# ---------------------------------------------------------------- December: willow and rain
def willow(ctx, variant=0, sparse=False):
    branch(ctx, [(124, -4), (90, 10), (70, 30), (60, 60)], 5, 2.5, PAL['brown_dark'])
    strands = [(100, 4), (84, 12), (70, 28), (62, 50), (110, 2)] if sparse else \
        [(104, 4), (92, 8), (80, 16), (70, 28), (64, 42), (60, 58), (112, 2)]
    for i, (x, y) in enumerate(strands):
        length = 90 + (i % 3) * 30
        pts = [(x, y), (x - 10, y + length * 0.4), (x - 18 - i * 2, y + length)]
        stroke_curve(ctx, pts, 1.2, PAL['green_dark'])
        for (px, py) in sample_curve(pts, 6)[2::2]:
            ellipse(ctx, px - 3, py, 4.5, 1.7, 1.1)
            ellipse(ctx, px + 3, py + 2, 4.5, 1.7, -1.1)
            set_rgb(ctx, PAL['green'])
            ctx.fill()


def umbrella_man(ctx):
    ctx.save()
    ctx.translate(44, 104)
    # umbrella canopy tilted into the rain
    ctx.rotate(-0.35)
    ctx.new_path()
    ctx.move_to(-34, 0)
    ctx.curve_to(-30, -30, 30, -30, 34, 0)
    for k in range(6):
        x0 = 34 - k * 68 / 6
        ctx.curve_to(x0 - 3, 4, x0 - 8, 4, x0 - 68 / 6, 0)
    ctx.close_path()
    set_rgb(ctx, PAL['crimson'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1.3)
    ctx.stroke()
    for k in range(1, 6):
        x0 = -34 + k * 68 / 6
        ctx.new_path()
        ctx.move_to(0, -22)
        ctx.line_to(x0, 1)
        set_rgb(ctx, PAL['red_dark'])
        ctx.set_line_width(0.9)
        ctx.stroke()
    ctx.new_path()
    ctx.move_to(0, -22)
    ctx.line_to(0, 30)
    set_rgb(ctx, PAL['brown_dark'])
    ctx.set_line_width(1.6)
    ctx.stroke()
    ctx.restore()
    # the walker in a long coat, hurrying to the right
    ctx.save()
    ctx.translate(52, 130)
    ctx.new_path()
    smooth(ctx, [(-8, -20), (6, -22), (12, -6), (16, 20), (18, 38), (-14, 38), (-12, 10)], close=True)
    set_rgb(ctx, PAL['blue_dark'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1)
    ctx.stroke()
    # sash and sleeve
    ctx.new_path()
    poly(ctx, [(-12, 4), (14, 0), (15, 6), (-12, 10)])
    set_rgb(ctx, PAL['yellow'])
    ctx.fill()
    ctx.new_path()
    smooth(ctx, [(4, -14), (18, -8), (24, -14), (20, -20), (8, -22)], close=True)
    set_rgb(ctx, PAL['blue'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    # head
    ellipse(ctx, 0, -28, 6.5, 7)
    set_rgb(ctx, (0.96, 0.82, 0.66))
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ctx.new_path()
    ctx.arc(0, -30, 6.8, math.pi, 2 * math.pi)
    set_rgb(ctx, INK)
    ctx.fill()
    # feet on clogs
    for x in (-8, 8):
        ctx.new_path()
        ctx.rectangle(x - 5, 38, 10, 3)
        set_rgb(ctx, PAL['brown'])
        ctx.fill()
    ctx.restore()
    # a small frog by the stream
    ctx.save()
    ctx.translate(96, 168)
    ellipse(ctx, 0, 0, 8, 5)
    set_rgb(ctx, PAL['green'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(0.8)
    ctx.stroke()
    for x in (-3, 3):
        ellipse(ctx, x, -4.5, 2, 2)
        set_rgb(ctx, PAL['yellow'])
        ctx.fill_preserve()
        set_rgb(ctx, INK)
        ctx.stroke()
    ctx.restore()


def swallow(ctx, cx, cy, s=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    ctx.rotate(0.5)
    # wings swept back
    for side in (-1, 1):
        ctx.new_path()
        smooth(ctx, [(0, -2), (side * 14, -10), (side * 32, -6), (side * 40, 2), (side * 22, 0),
                     (side * 6, 4)])
        ctx.close_path()
        set_rgb(ctx, INK)
        ctx.fill()
    # body and forked tail
    ctx.new_path()
    smooth(ctx, [(0, -12), (6, -4), (5, 10), (0, 16), (-5, 10), (-6, -4)], close=True)
    set_rgb(ctx, INK)
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(-4, 12), (-10, 34), (0, 18), (10, 34), (4, 12)])
    ctx.fill()
    ellipse(ctx, 0, 4, 3.5, 6)
    set_rgb(ctx, PAL['cream'])
    ctx.fill()
    ellipse(ctx, 0, -8, 3, 2.5)
    set_rgb(ctx, PAL['crimson'])
    ctx.fill()
    ctx.restore()


def lightning_drum(ctx):
    """December's double junk: a thunder drum under a red sky with a bolt."""
    sky_band(ctx, 0, 100, PAL['red_dark'], PAL['crimson'])
    ctx.new_path()
    poly(ctx, [(70, 4), (52, 46), (66, 46), (44, 96), (82, 36), (66, 36), (84, 4)])
    set_rgb(ctx, PAL['yellow'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1)
    ctx.stroke()
    # drum
    cx, cy = 40, 132
    ellipse(ctx, cx, cy, 24, 18)
    set_rgb(ctx, PAL['red'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ellipse(ctx, cx, cy, 14, 10)
    set_rgb(ctx, PAL['gold'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    for k in range(3):
        a = k * 2 * math.pi / 3
        ctx.new_path()
        ctx.arc(cx + math.cos(a) * 4, cy + math.sin(a) * 3, 4, a, a + math.pi)
        set_rgb(ctx, PAL['red'])
        ctx.set_line_width(2)
        ctx.stroke()


# ---------------------------------------------------------------- birds of the lights and godori
def crane(ctx):
    ctx.save()
    ctx.translate(54, 120)
    # legs
    for (x, d) in ((-2, -6), (6, 4)):
        stroke_curve(ctx, [(x, 16), (x + d, 40), (x + d, 56)], 1.6, INK)
    # body
    ctx.new_path()
    smooth(ctx, [(-26, 0), (-14, -12), (8, -14), (22, -6), (24, 6), (10, 18), (-12, 16)], close=True)
    set_rgb(ctx, PAL['white'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1.2)
    ctx.stroke()
    # black tail feathers
    ctx.new_path()
    poly(ctx, [(18, -6), (34, 4), (36, 14), (26, 12), (20, 18), (14, 10)])
    set_rgb(ctx, INK)
    ctx.fill()
    # wing lines
    for k in range(3):
        stroke_curve(ctx, [(-14 + k * 8, -6), (-2 + k * 8, 4), (6 + k * 8, 10)], 0.8, PAL['grey'])
    # neck rising, head with red crown
    ctx.new_path()
    ctx.move_to(-20, -4)
    ctx.curve_to(-30, -24, -14, -40, -22, -62)
    ctx.line_to(-16, -62)
    ctx.curve_to(-8, -40, -22, -24, -12, -8)
    ctx.close_path()
    set_rgb(ctx, INK)
    ctx.fill()
    ellipse(ctx, -20, -64, 5.5, 4.5)
    set_rgb(ctx, PAL['white'])
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1)
    ctx.stroke()
    ellipse(ctx, -19, -68, 3, 2)
    set_rgb(ctx, PAL['crimson'])
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(-25, -65), (-38, -62), (-25, -62)])
    set_rgb(ctx, PAL['gold_dark'])
    ctx.fill()
    ellipse(ctx, -21, -64.5, 0.9, 0.9)
    set_rgb(ctx, INK)
    ctx.fill()
    ctx.restore()


def warbler(ctx, cx, cy, s=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    olive, belly = (0.45, 0.55, 0.12), (0.96, 0.84, 0.28)
    ctx.new_path()
    smooth(ctx, [(-14, -2), (-6, -10), (6, -10), (14, -4), (26, 2), (28, 6), (12, 8), (0, 10), (-10, 8)],
           close=True)
    set_rgb(ctx, olive)
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.set_line_width(1)
    ctx.stroke()
    ellipse(ctx, -4, 4, 8, 5)
    set_rgb(ctx, belly)
    ctx.fill()
    ellipse(ctx, -10, -6, 6.5, 6)
    set_rgb(ctx, olive)
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ellipse(ctx, -12, -7, 1.4, 1.4)
    set_rgb(ctx, INK)
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(-16, -6), (-22, -4), (-16, -3)])
    set_rgb(ctx, PAL['ink_soft'])
    ctx.fill()
    for k in range(3):
        stroke_curve(ctx, [(0 + k * 5, -6), (8 + k * 5, 2)], 0.8, (0.25, 0.32, 0.06))
    stroke_curve(ctx, [(-2, 10), (-4, 16)], 1.2, INK)
    stroke_curve(ctx, [(4, 10), (4, 16)], 1.2, INK)
    ctx.restore()


def cuckoo(ctx, cx, cy, s=1.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    grey = (0.30, 0.30, 0.34)
    for side, (tip, mid) in ((-1, ((-44, -16), (-24, -20))), (1, ((40, -26), (22, -22)))):
        ctx.new_path()
        smooth(ctx, [(0, -2), mid, tip, (side * 30, -6), (side * 10, 4)], close=True)
        set_rgb(ctx, grey)
        ctx.fill_preserve()
        set_rgb(ctx, INK)
        ctx.set_line_width(1)
        ctx.stroke()
        for k in range(3):
            stroke_curve(ctx, [(side * (10 + k * 8), -2 - k), (side * (18 + k * 8), -12 - k * 2)], 0.8, INK)
    ctx.new_path()
    smooth(ctx, [(-20, 2), (-8, -6), (10, -4), (22, 4), (34, 10), (20, 10), (0, 10), (-14, 8)], close=True)
    set_rgb(ctx, grey)
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ellipse(ctx, -4, 5, 9, 4)
    set_rgb(ctx, (0.92, 0.90, 0.86))
    ctx.fill()
    for k in range(4):
        stroke_curve(ctx, [(-10 + k * 4, 4), (-8 + k * 4, 8)], 0.6, INK)
    ellipse(ctx, -20, 0, 5, 4.5)
    set_rgb(ctx, grey)
    ctx.fill_preserve()
    set_rgb(ctx, INK)
    ctx.stroke()
    ellipse(ctx, -21, -1, 1.5, 1.5)
    set_rgb(ctx, PAL['yellow'])
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(-24, 0), (-30, 2), (-24, 2)])
    set_rgb(ctx, PAL['gold_dark'])
    ctx.fill()
    ctx.restore()


def crescent(ctx, cx, cy, r, sky):
    ellipse(ctx, cx, cy, r, r)
    set_rgb(ctx, PAL['gold_light'])
    ctx.fill()
    ellipse(ctx, cx + r * 0.45, cy - r * 0.2, r * 0.85, r * 0.85)
    set_rgb(ctx, sky)
    ctx.fill()


def sun(ctx, cx, cy, r):
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(rgrad(cx, cy, r * 0.2, r, [(0, PAL['red_light']), (1, PAL['crimson'])]))
    ctx.fill()


def bomb_icon(ctx, cx, cy, r):
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(rgrad(cx - r * 0.35, cy - r * 0.35, r * 0.05, r * 1.05,
                         [(0, (0.55, 0.55, 0.6)), (0.35, (0.15, 0.15, 0.18)), (1, (0.02, 0.02, 0.03))]))
    ctx.fill()
    ctx.new_path()
    ctx.rectangle(cx + r * 0.35, cy - r * 1.05, r * 0.5, r * 0.35)
    set_rgb(ctx, (0.35, 0.35, 0.38))
    ctx.fill()
    stroke_curve(ctx, [(cx + r * 0.6, cy - r * 1.0), (cx + r * 0.9, cy - r * 1.35), (cx + r * 1.25, cy - r * 1.3)],
                 max(1.0, r * 0.12), PAL['brown'])
    star_path(ctx, cx + r * 1.3, cy - r * 1.32, r * 0.42, r * 0.16, 8)
    set_rgb(ctx, PAL['yellow'])
    ctx.fill()
    star_path(ctx, cx + r * 1.3, cy - r * 1.32, r * 0.22, r * 0.09, 8)
    set_rgb(ctx, PAL['white'])
    ctx.fill()
