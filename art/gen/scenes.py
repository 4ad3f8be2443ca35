"""Large pictures: the title face, the table background and felt, the splash."""
import math

import cards
import motifs as M
from common import (FONT_BY_LANG, PAL, blur, drop_shadow, ellipse, fancy_text, from_pil, glow,
                    hgrad, mix, new_surface, poly, rgrad, rng, rounded_rect, set_rgb,
                    simple_text, smooth, star_path, to_pil, vgrad)
from PIL import Image

LATIN_SERIF = 'Liberation Serif'


def seigaiha(ctx, w, h, r, colour, alpha, y0=0, line=2.0):
    """Overlapping wave scales, a classic pattern for lacquer and cloth."""
    set_rgb(ctx, colour, alpha)
    ctx.set_line_width(line)
    row = 0
    y = y0
    while y < h + r:
        off = (r if row % 2 else 0)
        x = -r + off
        while x < w + 2 * r:
            for k in (1.0, 0.72, 0.44):
                ctx.new_path()
                ctx.arc(x, y, r * k, math.pi, 2 * math.pi)
                ctx.stroke()
            x += 2 * r
        y += r * 0.5
        row += 1


def stars(ctx, w, h, n, seed, y_max=None):
    r = rng(seed)
    for _ in range(n):
        x, y = r.uniform(0, w), r.uniform(0, y_max or h)
        s = r.uniform(1.0, 2.6)
        ellipse(ctx, x, y, s, s)
        set_rgb(ctx, (1, 1, 0.9), r.uniform(0.35, 0.9))
        ctx.fill()


# ---------------------------------------------------------------- title face
def main_bk():
    w, h = 1242, 2048
    surf, ctx = new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, [(0, (0.05, 0.05, 0.16)), (0.55, (0.12, 0.08, 0.25)), (1, (0.42, 0.07, 0.12))]))
    ctx.fill()
    stars(ctx, w, h, 140, 7, y_max=h * 0.6)
    # waves rising from the bottom
    ctx.save()
    ctx.rectangle(0, h * 0.62, w, h * 0.38)
    ctx.clip()
    seigaiha(ctx, w, h, 62, PAL['gold'], 0.10, y0=h * 0.62, line=2.5)
    ctx.restore()
    return to_pil(surf)


def back_moon():
    w, h = 900, 560
    surf, ctx = new_surface(w, h)
    cx, cy, r = w / 2, 250, 200
    ellipse(ctx, cx, cy, r * 1.45, r * 1.45)
    ctx.set_source(rgrad(cx, cy, r * 0.9, r * 1.45, [(0, (1, 0.95, 0.75, 0.35)), (1, (1, 0.95, 0.75, 0.0))]))
    ctx.fill()
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(rgrad(cx - 60, cy - 60, 20, r * 1.1, [(0, (1, 1, 0.96)), (1, (0.97, 0.88, 0.66))]))
    ctx.fill()
    # faint maria
    for (dx, dy, rr) in ((-50, -30, 40), (40, 30, 55), (-20, 80, 30), (70, -70, 25)):
        ellipse(ctx, cx + dx, cy + dy, rr, rr * 0.8)
        set_rgb(ctx, (0.85, 0.75, 0.55), 0.25)
        ctx.fill()
    # drifting clouds in front of the moon
    for (x, y, s) in ((cx - 260, cy + 150, 1.0), (cx + 120, cy + 210, 1.2), (cx + 200, cy - 120, 0.7)):
        cloud(ctx, x, y, s)
    return to_pil(surf)


def cloud(ctx, x, y, s, col=(0.35, 0.30, 0.55), alpha=0.85):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    ctx.new_path()
    smooth(ctx, [(-160, 20), (-120, -10), (-60, -20), (-30, -50), (30, -52), (60, -20), (130, -18), (170, 10),
                 (140, 30), (-130, 32)], close=True)
    set_rgb(ctx, col, alpha)
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold'], 0.6)
    ctx.set_line_width(3)
    ctx.stroke()
    for k in range(3):
        ctx.new_path()
        ctx.move_to(-110 + k * 20, 10 + k * 6)
        ctx.line_to(110 - k * 20, 10 + k * 6)
        set_rgb(ctx, PAL['gold'], 0.35)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.restore()


def flying_crane(ctx, x, y, s, flap=0):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(s, s)
    white, ink = (0.98, 0.97, 0.94), PAL['ink']
    # wings
    for side in (-1, 1):
        ctx.new_path()
        tipy = -46 if side < 0 else -30
        smooth(ctx, [(-4, 0), (side * 10 - 6, -20), (side * 30 - 6, tipy), (side * 56, tipy + 2),
                     (side * 40, -8), (side * 16, 6)], close=True)
        set_rgb(ctx, white)
        ctx.fill_preserve()
        set_rgb(ctx, ink)
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.new_path()
        smooth(ctx, [(side * 34, tipy + 4), (side * 56, tipy + 2), (side * 44, -10)], close=True)
        set_rgb(ctx, ink)
        ctx.fill()
    # body, neck to the left, legs trailing right
    ctx.new_path()
    smooth(ctx, [(-24, 0), (-6, -6), (18, -4), (30, 2), (14, 8), (-10, 6)], close=True)
    set_rgb(ctx, white)
    ctx.fill_preserve()
    set_rgb(ctx, ink)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(-22, -1)
    ctx.line_to(-58, -8)
    set_rgb(ctx, ink)
    ctx.set_line_width(5)
    ctx.stroke()
    ellipse(ctx, -62, -9, 6, 5)
    set_rgb(ctx, white)
    ctx.fill_preserve()
    set_rgb(ctx, ink)
    ctx.set_line_width(1.5)
    ctx.stroke()
    ellipse(ctx, -62, -13, 3.5, 2)
    set_rgb(ctx, PAL['crimson'])
    ctx.fill()
    ctx.new_path()
    poly(ctx, [(-67, -10), (-82, -8), (-67, -7)])
    set_rgb(ctx, PAL['gold_dark'])
    ctx.fill()
    for d in (0, 4):
        ctx.new_path()
        ctx.move_to(28, 2 + d)
        ctx.line_to(60, 8 + d)
        set_rgb(ctx, ink)
        ctx.set_line_width(2)
        ctx.stroke()
    ctx.restore()


def back_bird():
    w, h = 460, 300
    surf, ctx = new_surface(w, h)
    flying_crane(ctx, 150, 110, 1.6)
    flying_crane(ctx, 330, 190, 1.2)
    flying_crane(ctx, 380, 70, 0.8)
    img = to_pil(surf)
    return drop_shadow(img, (0, 6), 6, 0.4)


def back_flower():
    w, h = 1242, 440
    surf, ctx = new_surface(w, h)
    # hills of gold-edged lacquer at the foot of the screen
    for (pts, col) in (([(-20, 300), (200, 230), (420, 280), (640, 240), (900, 300), (1262, 230)],
                        (0.30, 0.05, 0.10)),
                       ([(-20, 360), (300, 320), (620, 360), (960, 310), (1262, 350)], (0.18, 0.03, 0.07))):
        ctx.new_path()
        smooth(ctx, pts)
        ctx.line_to(1262, h + 10)
        ctx.line_to(-20, h + 10)
        ctx.close_path()
        set_rgb(ctx, col)
        ctx.fill_preserve()
        set_rgb(ctx, PAL['gold'], 0.6)
        ctx.set_line_width(3)
        ctx.stroke()
    # plum boughs from both lower corners
    ctx.save()
    ctx.scale(3.2, 3.2)
    M.branch(ctx, [(-6, 140), (20, 110), (40, 80), (70, 66), (110, 50)], 8, 3)
    M.branch(ctx, [(40, 80), (48, 50), (62, 30)], 5, 2)
    M.branch(ctx, [(394, 140), (370, 112), (350, 90), (320, 80), (286, 62)], 8, 3)
    M.branch(ctx, [(350, 90), (344, 60), (330, 40)], 5, 2)
    r = rng(55)
    for (x, y) in ((24, 104), (36, 86), (50, 74), (66, 64), (84, 60), (100, 52), (46, 58), (56, 38), (62, 28),
                   (18, 120), (360, 100), (340, 86), (322, 78), (304, 70), (288, 62), (346, 66), (336, 46),
                   (372, 116), (112, 48), (332, 32)):
        M.blossom(ctx, x, y, r.uniform(6.5, 8.5), PAL['crimson'], PAL['yellow'], rot=r.uniform(0, 6),
                  outline=PAL['red_dark'])
    ctx.restore()
    return to_pil(surf)


def back_light():
    w, h = 520, 520
    surf, ctx = new_surface(w, h)
    ellipse(ctx, w, h, w, h)
    ctx.set_source(rgrad(w, h, 20, w, [(0, (1, 0.85, 0.45, 0.55)), (0.5, (1, 0.7, 0.3, 0.18)),
                                       (1, (1, 0.7, 0.3, 0.0))]))
    ctx.fill()
    r = rng(77)
    for _ in range(16):
        x, y = r.uniform(140, w - 20), r.uniform(140, h - 20)
        s = r.uniform(5, 12)
        ellipse(ctx, x, y, s * 2.2, s * 2.2)
        ctx.set_source(rgrad(x, y, 0, s * 2.2, [(0, (1, 0.95, 0.6, 0.55)), (1, (1, 0.9, 0.5, 0))]))
        ctx.fill()
        star_path(ctx, x, y, s, s * 0.3, 4, 0)
        set_rgb(ctx, (1, 1, 0.85), 0.9)
        ctx.fill()
    return to_pil(surf)


TITLES = {
    'en': ('Go-Stop', 'Korean flower cards'),
    'cn': ('花图', 'GO-STOP · 韩国花牌'),
    'cnt': ('花圖', 'GO-STOP · 韓國花牌'),
    'jp': ('花札', 'ゴーストップ'),
}


def title(lang):
    big, small = TITLES[lang]
    w, h = 1040, 420
    surf, ctx = new_surface(w, h)
    sans, serif = FONT_BY_LANG[lang]
    fill = vgrad(40, 290, [(0, (1, 0.99, 0.86)), (0.45, PAL['gold']), (1, (0.80, 0.45, 0.08))])
    size = 210 if lang == 'en' else 240
    fancy_text(ctx, big, w / 2, 160, LATIN_SERIF if lang == 'en' else serif, size, fill,
               outline=PAL['red_dark'], outline_w=9, outline2=PAL['ink'], outline2_w=16, max_w=w - 60,
               shadow=(0, 12, (0, 0, 0), 0.5))
    # red ribbon banner with the subtitle
    by, bh = 318, 76
    for side in (-1, 1):
        ex = w / 2 + side * 330
        ctx.new_path()
        poly(ctx, [(ex, by + 10), (ex + side * 70, by + 14), (ex + side * 46, by + bh / 2 + 8),
                   (ex + side * 70, by + bh + 2), (ex, by + bh - 4)])
        set_rgb(ctx, PAL['red_dark'])
        ctx.fill()
    rounded_rect(ctx, w / 2 - 340, by, 680, bh, 12)
    ctx.set_source(vgrad(by, by + bh, [(0, PAL['red_light']), (1, PAL['red'])]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold'])
    ctx.set_line_width(4)
    ctx.stroke()
    fancy_text(ctx, small, w / 2, by + bh / 2, sans if lang != 'en' else 'Liberation Sans', 44,
               PAL['gold_light'], outline=PAL['red_dark'], outline_w=2.5, max_w=620)
    img = to_pil(surf)
    return glow(img, 14, (1, 0.8, 0.4), 0.45)


# ---------------------------------------------------------------- table
def background():
    w, h = 1242, 2048
    surf, ctx = new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, [(0, (0.10, 0.07, 0.16)), (0.5, (0.16, 0.08, 0.14)), (1, (0.10, 0.07, 0.16))]))
    ctx.fill()
    seigaiha(ctx, w, h, 48, PAL['gold'], 0.06, line=2)
    # soft vignette
    ctx.rectangle(0, 0, w, h)
    g = rgrad(w / 2, h / 2, 300, 1300, [(0, (0, 0, 0, 0)), (1, (0, 0, 0, 0.45))])
    ctx.set_source(g)
    ctx.fill()
    return to_pil(surf)


def backcenter():
    """Blanket felt of the desk; the table stretches it vertically to the desk height,
    so it only varies across and in broad bands."""
    w, h = 1242, 1000
    surf, ctx = new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, [(0, PAL['felt_dark']), (0.12, PAL['felt']), (0.5, (0.09, 0.38, 0.24)),
                                (0.88, PAL['felt']), (1, PAL['felt_dark'])]))
    ctx.fill()
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(hgrad(0, w, [(0, (0, 0, 0, 0.35)), (0.15, (0, 0, 0, 0)), (0.85, (0, 0, 0, 0)),
                                (1, (0, 0, 0, 0.35))]))
    ctx.fill()
    # stitched seam a little inside the left and right edges
    for x in (22, w - 22):
        ctx.new_path()
        ctx.move_to(x, 0)
        ctx.line_to(x, h)
        ctx.set_dash([10, 8])
        set_rgb(ctx, PAL['gold'], 0.35)
        ctx.set_line_width(2.5)
        ctx.stroke()
        ctx.set_dash([])
    # a faint woven texture of horizontal threads
    for y in range(0, h, 4):
        ctx.new_path()
        ctx.move_to(0, y + 0.5)
        ctx.line_to(w, y + 0.5)
        set_rgb(ctx, (1, 1, 1), 0.018 if (y // 4) % 2 else 0.0)
        ctx.set_line_width(1)
        ctx.stroke()
    return to_pil(surf)


RAIL_H = 26


def backcenter_edge(top):
    w, h = 1242, RAIL_H
    surf, ctx = new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    if top:
        ctx.set_source(vgrad(0, h, [(0, (0.30, 0.12, 0.06)), (0.7, (0.18, 0.07, 0.03)), (1, (0.05, 0.02, 0.01))]))
    else:
        ctx.set_source(vgrad(0, h, [(0, (0.05, 0.02, 0.01)), (0.3, (0.18, 0.07, 0.03)), (1, (0.30, 0.12, 0.06))]))
    ctx.fill()
    y = h - 5 if top else 5
    ctx.new_path()
    ctx.move_to(0, y)
    ctx.line_to(w, y)
    ctx.set_source(hgrad(0, w, [(0, PAL['gold_dark']), (0.5, PAL['gold_light']), (1, PAL['gold_dark'])]))
    ctx.set_line_width(3)
    ctx.stroke()
    # brass studs
    for x in range(31, w, 124):
        ellipse(ctx, x, h / 2 + (-3 if top else 3), 4, 4)
        set_rgb(ctx, PAL['gold'])
        ctx.fill()
    return to_pil(surf)


# ---------------------------------------------------------------- splash
def flash_bk():
    w, h = 1152, 2048
    surf, ctx = new_surface(w, h)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(0, h, [(0, (0.05, 0.05, 0.16)), (0.5, (0.20, 0.06, 0.18)), (1, (0.45, 0.06, 0.10))]))
    ctx.fill()
    stars(ctx, w, h, 120, 11, y_max=h)
    seigaiha(ctx, w, h, 56, PAL['gold'], 0.07, y0=h * 0.7, line=2.5)
    # a fan of the five lights in the middle
    ids = [0x11, 0x31, 0x81, 0xB1, 0xC1]
    cx, cy = w / 2, 1000
    for i, cid in enumerate(ids):
        card = cards.render_card(cid, 2.3)
        a = (i - 2) * 12
        rot = card.rotate(-a, resample=Image.BICUBIC, expand=True)
        sh = Image.new('RGBA', rot.size, (0, 0, 0, 0))
        sh.putalpha(rot.getchannel('A').point(lambda v: int(v * 0.5)))
        sh = blur(sh, 10)
        rad = math.radians(a)
        radius, middle_y = 640, 1200
        px = cx + math.sin(rad) * radius - rot.size[0] / 2
        py = middle_y + radius - math.cos(rad) * radius - rot.size[1] / 2
        base = to_pil(surf)
        base.alpha_composite(sh, (int(px + 10), int(py + 16)))
        base.alpha_composite(rot, (int(px), int(py)))
        surf = from_pil(base)
    import cairo
    ctx = cairo.Context(surf)
    fill = vgrad(300, 700, [(0, (1, 0.99, 0.86)), (0.45, PAL['gold']), (1, (0.80, 0.45, 0.08))])
    fancy_text(ctx, '花鬪', w / 2, 470, 'Noto Serif CJK KR', 300, fill, outline=PAL['red_dark'], outline_w=10,
               outline2=PAL['ink'], outline2_w=18, shadow=(0, 14, (0, 0, 0), 0.5))
    fancy_text(ctx, 'GO · STOP', w / 2, 730, 'Liberation Serif', 120, PAL['gold_light'], outline=PAL['red_dark'],
               outline_w=6, outline2=PAL['ink'], outline2_w=10)
    fancy_text(ctx, '고스톱', w / 2, 1600, 'Noto Sans CJK KR', 90, PAL['gold_light'], outline=PAL['red_dark'],
               outline_w=5)
    return to_pil(surf)
