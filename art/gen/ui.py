"""Buttons, panels, signs, counters and small widgets of the table screen.

Style: black-indigo lacquer panels with a double gold rim, red lacquer buttons with
gold lettering, cream paper where black text is printed on top by the game.
Each function returns a Pillow RGBA image of the size the table expects.
"""
import math

import cards
import motifs as M
from common import (FONT_BY_LANG, PAL, drop_shadow, ellipse, fancy_text, glow, hgrad,
                    mix, new_surface, poly, rgrad, rounded_rect, set_rgb, simple_text,
                    smooth, star_path, text_path_centered, to_pil, vgrad, font)
from PIL import Image

SANS = {k: v[0] for k, v in FONT_BY_LANG.items()}
SERIF = {k: v[1] for k, v in FONT_BY_LANG.items()}
LATIN = 'Liberation Sans'
LATIN_SERIF = 'Liberation Serif'


def fam(lang, serif=False):
    return (SERIF if serif else SANS)[lang]


# ---------------------------------------------------------------- panels
def lacquer_panel(ctx, x, y, w, h, r=28, body=None, rim=True):
    body = body or (PAL['indigo'], (0.03, 0.03, 0.09))
    rounded_rect(ctx, x, y, w, h, r)
    ctx.set_source(vgrad(y, y + h, [(0, body[0]), (1, body[1])]))
    ctx.fill()
    if rim:
        rounded_rect(ctx, x + 3, y + 3, w - 6, h - 6, r - 2)
        ctx.set_source(vgrad(y, y + h, [(0, PAL['gold_light']), (0.5, PAL['gold']), (1, PAL['gold_dark'])]))
        ctx.set_line_width(5)
        ctx.stroke()
        rounded_rect(ctx, x + 12, y + 12, w - 24, h - 24, max(4, r - 10))
        set_rgb(ctx, PAL['gold'], 0.55)
        ctx.set_line_width(1.5)
        ctx.stroke()
        # corner knots
        for (cx, cy) in ((x + 22, y + 22), (x + w - 22, y + 22), (x + 22, y + h - 22), (x + w - 22, y + h - 22)):
            star_path(ctx, cx, cy, 7, 2.5, 4, 0)
            set_rgb(ctx, PAL['gold'])
            ctx.fill()


def panel_image(w, h, draw, pad=16, shadow=True):
    """Draws a panel with room for its drop shadow; the picture stays w x h."""
    surf, ctx = new_surface(w, h)
    draw(ctx, w, h)
    img = to_pil(surf)
    return img


# ---------------------------------------------------------------- buttons
BUTTON_STYLES = {
    'red': ((0.90, 0.22, 0.20), (0.62, 0.06, 0.08), PAL['gold_light'], PAL['red_dark']),
    'indigo': ((0.22, 0.26, 0.52), (0.08, 0.09, 0.26), PAL['gold_light'], (0.03, 0.04, 0.14)),
    'green': ((0.20, 0.62, 0.34), (0.05, 0.33, 0.16), PAL['white'], PAL['green_dark']),
    'gold': ((1.00, 0.86, 0.45), (0.80, 0.56, 0.14), PAL['red_dark'], (0.45, 0.28, 0.05)),
}


def button(w, h, label, lang='en', style='red', pressed=False, size=None, icon=None, serif=False):
    """A lacquer pill button; `pressed` sinks it, darkens it and shrinks its shadow."""
    surf, ctx = new_surface(w, h)
    top, bottom, text_col, outline = BUTTON_STYLES[style]
    if pressed:
        top, bottom = mix(top, (0, 0, 0), 0.22), mix(bottom, (0, 0, 0), 0.22)
    m = 8
    sink = 5 if pressed else 0
    bh = h - 2 * m - 6
    r = min(bh / 2, 46)
    # base / thickness
    rounded_rect(ctx, m, m + 6, w - 2 * m, bh, r)
    set_rgb(ctx, mix(bottom, (0, 0, 0), 0.45))
    ctx.fill()
    y0 = m + sink
    rounded_rect(ctx, m, y0, w - 2 * m, bh, r)
    ctx.set_source(vgrad(y0, y0 + bh, [(0, top), (1, bottom)]))
    ctx.fill_preserve()
    ctx.set_source(vgrad(y0, y0 + bh, [(0, PAL['gold_light']), (1, PAL['gold_dark'])]))
    ctx.set_line_width(4)
    ctx.stroke()
    # glossy top
    rounded_rect(ctx, m + 10, y0 + 6, w - 2 * m - 20, bh * 0.42, r * 0.8)
    set_rgb(ctx, (1, 1, 1), 0.10 if pressed else 0.18)
    ctx.fill()
    cx, cy = w / 2, y0 + bh / 2
    fsize = size or bh * 0.52
    family = fam(lang, serif) if lang != 'en' or serif else LATIN
    if icon is not None:
        icon(ctx, cx, cy, bh)
    if label:
        fancy_text(ctx, label, cx, cy, family, fsize, text_col, outline=outline, outline_w=max(2, fsize * 0.06),
                   max_w=w - 2 * m - 40, shadow=(0, 3, (0, 0, 0), 0.35))
    img = to_pil(surf)
    return img


def round_button(d, draw_icon, pressed=False, face=None):
    surf, ctx = new_surface(d, d)
    c = d / 2
    face = face or ((0.22, 0.26, 0.52), (0.07, 0.08, 0.22))
    top, bottom = face
    if pressed:
        top, bottom = mix(top, (0, 0, 0), 0.25), mix(bottom, (0, 0, 0), 0.25)
    r = d / 2 - 5
    sink = 3 if pressed else 0
    ellipse(ctx, c, c + 3, r, r)
    set_rgb(ctx, (0, 0, 0), 0.5)
    ctx.fill()
    ellipse(ctx, c, c + sink, r, r)
    ctx.set_source(vgrad(c - r, c + r, [(0, top), (1, bottom)]))
    ctx.fill_preserve()
    ctx.set_source(vgrad(c - r, c + r, [(0, PAL['gold_light']), (1, PAL['gold_dark'])]))
    ctx.set_line_width(4)
    ctx.stroke()
    draw_icon(ctx, c, c + sink, r)
    return to_pil(surf)


def icon_question(ctx, cx, cy, r):
    fancy_text(ctx, '?', cx, cy, LATIN, r * 1.25, PAL['gold_light'], outline=(0, 0, 0), outline_w=2)


def icon_close(ctx, cx, cy, r):
    k = r * 0.42
    for (a, b) in (((-k, -k), (k, k)), ((-k, k), (k, -k))):
        ctx.new_path()
        ctx.move_to(cx + a[0], cy + a[1])
        ctx.line_to(cx + b[0], cy + b[1])
        set_rgb(ctx, (0, 0, 0), 0.6)
        ctx.set_line_width(r * 0.34)
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(cx + a[0], cy + a[1])
        ctx.line_to(cx + b[0], cy + b[1])
        set_rgb(ctx, PAL['white'])
        ctx.set_line_width(r * 0.22)
        ctx.stroke()


def icon_speaker(on):
    def draw(ctx, cx, cy, r):
        s = r / 40
        ctx.save()
        ctx.translate(cx - 8 * s, cy)
        ctx.scale(s, s)
        ctx.new_path()
        poly(ctx, [(-18, -9), (-6, -9), (8, -22), (8, 22), (-6, 9), (-18, 9)])
        set_rgb(ctx, PAL['gold_light'])
        ctx.fill_preserve()
        set_rgb(ctx, (0, 0, 0), 0.5)
        ctx.set_line_width(1.5)
        ctx.stroke()
        if on:
            for k, rr in enumerate((12, 21)):
                ctx.new_path()
                ctx.arc(10, 0, rr, -0.8, 0.8)
                set_rgb(ctx, PAL['gold_light'])
                ctx.set_line_width(4.5)
                ctx.stroke()
        else:
            for (a, b) in (((14, -10), (32, 10)), ((14, 10), (32, -10))):
                ctx.new_path()
                ctx.move_to(*a)
                ctx.line_to(*b)
                set_rgb(ctx, PAL['red_light'])
                ctx.set_line_width(5.5)
                ctx.stroke()
        ctx.restore()
    return draw


def sound_icon(on):
    face = ((0.22, 0.26, 0.52), (0.07, 0.08, 0.22)) if on else ((0.32, 0.32, 0.36), (0.12, 0.12, 0.15))
    return round_button(100, icon_speaker(on), face=face)


# ---------------------------------------------------------------- number sheet
DIGIT_W, DIGIT_H = 30, 44


def digit_cell(ctx, ch, x0):
    cx, cy = x0 + DIGIT_W / 2, DIGIT_H / 2
    grad = vgrad(4, DIGIT_H - 4, [(0, (1.0, 0.97, 0.80)), (0.5, PAL['gold']), (1, (0.85, 0.55, 0.12))])
    fancy_text(ctx, ch, cx, cy, 'Liberation Sans', 40, grad, outline=(0.12, 0.06, 0.02), outline_w=2.6,
               max_w=DIGIT_W - 5)


def num_sheet():
    surf, ctx = new_surface(DIGIT_W * 10, DIGIT_H)
    for d in range(10):
        digit_cell(ctx, str(d), d * DIGIT_W)
    return to_pil(surf)


def num_minus():
    surf, ctx = new_surface(DIGIT_W, DIGIT_H)
    y = DIGIT_H / 2
    rounded_rect(ctx, 4, y - 4.5, DIGIT_W - 8, 9, 3)
    set_rgb(ctx, (0.12, 0.06, 0.02))
    ctx.set_line_width(5)
    ctx.stroke_preserve()
    ctx.set_source(vgrad(y - 5, y + 5, [(0, (1.0, 0.97, 0.80)), (1, PAL['gold'])]))
    ctx.fill()
    return to_pil(surf)


# ---------------------------------------------------------------- score info panel
SCORE_INFO_W, SCORE_INFO_H = 330, 200


def score_info():
    """Counters beside a player's piles: bombs+shakes, ppuk, Go, points, money.
    The number displays are placed by the table relative to the panel centre."""
    w, h = SCORE_INFO_W, SCORE_INFO_H
    surf, ctx = new_surface(w, h)
    lacquer_panel(ctx, 2, 2, w - 4, h - 4, r=18, body=((0.10, 0.10, 0.22, 0.92), (0.02, 0.02, 0.07, 0.92)),
                  rim=False)
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 17)
    ctx.set_source(vgrad(0, h, [(0, PAL['gold_light']), (1, PAL['gold_dark'])]))
    ctx.set_line_width(3)
    ctx.stroke()
    px, py = w / 2, h / 2
    # image y of each row: the game places digits at py+45, py-8 (y up) and py-52
    rows = {'top': py - 45, 'mid': py + 8, 'bottom': py + 52}

    def box(x0, x1, yc):
        rounded_rect(ctx, x0, yc - 21, x1 - x0, 42, 9)
        set_rgb(ctx, (0, 0, 0), 0.55)
        ctx.fill_preserve()
        set_rgb(ctx, PAL['gold'], 0.45)
        ctx.set_line_width(1.2)
        ctx.stroke()

    # number wells (digits start at the left edge of each well)
    box(px - 72, px - 10, rows['top'])
    box(px + 52, px + 155, rows['top'])
    box(px - 72, px - 10, rows['mid'])
    box(px + 52, px + 155, rows['mid'])
    box(px - 82, px + 155, rows['bottom'])
    # icons
    M.bomb_icon(ctx, px - 130, rows['top'] + 3, 13)
    # a little shake mark: two cards rocking
    ctx.save()
    ctx.translate(px - 100, rows['top'] + 2)
    for k, a in enumerate((-0.35, 0.25)):
        ctx.save()
        ctx.rotate(a)
        rounded_rect(ctx, -7, -11, 14, 22, 2.5)
        set_rgb(ctx, PAL['red'] if k else PAL['cream'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['ink'])
        ctx.set_line_width(1)
        ctx.stroke()
        ctx.restore()
    ctx.restore()
    poo_icon(ctx, px + 22, rows['top'] + 2, 16)
    fancy_text(ctx, 'GO', px - 118, rows['mid'], LATIN, 28, PAL['gold_light'], outline=PAL['red_dark'],
               outline_w=2)
    # points: a small fan of captured cards
    ctx.save()
    ctx.translate(px + 22, rows['mid'] + 10)
    for k, a in enumerate((-0.45, 0.0, 0.45)):
        ctx.save()
        ctx.rotate(a)
        rounded_rect(ctx, -7, -26, 14, 22, 2.5)
        set_rgb(ctx, (PAL['cream'], PAL['red'], PAL['cream'])[k])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['ink'])
        ctx.set_line_width(1)
        ctx.stroke()
        ctx.restore()
    ctx.restore()
    # money: gold coins
    for k in range(3):
        ellipse(ctx, px - 128 + k * 3, rows['bottom'] + 8 - k * 7, 17, 6)
        set_rgb(ctx, PAL['gold'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['gold_dark'])
        ctx.set_line_width(1.2)
        ctx.stroke()
    ellipse(ctx, px - 122, rows['bottom'] - 8, 13, 13)
    ctx.set_source(rgrad(px - 126, rows['bottom'] - 12, 1, 14, [(0, PAL['gold_light']), (1, PAL['gold'])]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold_dark'])
    ctx.stroke()
    simple_text(ctx, '₩', px - 122, rows['bottom'] - 8, 'DejaVu Sans', 15, PAL['gold_dark'])
    return to_pil(surf)


def poo_icon(ctx, cx, cy, r):
    """The ppuk mark: a coiled brown pile."""
    brown, dark = (0.52, 0.32, 0.14), (0.28, 0.15, 0.05)
    for (dy, rx, ry) in ((r * 0.55, r * 1.0, r * 0.42), (r * 0.05, r * 0.78, r * 0.36), (-r * 0.4, r * 0.52, r * 0.3)):
        ellipse(ctx, cx, cy + dy, rx, ry)
        set_rgb(ctx, brown)
        ctx.fill_preserve()
        set_rgb(ctx, dark)
        ctx.set_line_width(max(1, r * 0.08))
        ctx.stroke()
    ctx.new_path()
    ctx.move_to(cx - r * 0.2, cy - r * 0.6)
    ctx.curve_to(cx - r * 0.1, cy - r * 1.0, cx + r * 0.2, cy - r * 1.0, cx + r * 0.15, cy - r * 1.25)
    set_rgb(ctx, brown)
    ctx.set_line_width(r * 0.3)
    ctx.stroke()


# ---------------------------------------------------------------- feces (ppuk sign)
def feces():
    w, h = 170, 170
    surf, ctx = new_surface(w, h)
    cx = w / 2
    brown, mid, dark = (0.60, 0.38, 0.17), (0.48, 0.29, 0.11), (0.25, 0.13, 0.04)
    layers = [(132, 64, 26), (100, 50, 23), (72, 36, 20)]
    for (y, rx, ry) in layers:
        ellipse(ctx, cx, y, rx, ry)
        ctx.set_source(rgrad(cx - rx * 0.3, y - ry * 0.5, 2, rx * 1.1, [(0, brown), (1, mid)]))
        ctx.fill_preserve()
        set_rgb(ctx, dark)
        ctx.set_line_width(3)
        ctx.stroke()
    ctx.new_path()
    ctx.move_to(cx - 10, 60)
    ctx.curve_to(cx - 6, 34, cx + 16, 36, cx + 12, 18)
    set_rgb(ctx, dark)
    ctx.set_line_width(17)
    ctx.stroke()
    ctx.new_path()
    ctx.move_to(cx - 10, 60)
    ctx.curve_to(cx - 6, 34, cx + 16, 36, cx + 12, 18)
    set_rgb(ctx, mid)
    ctx.set_line_width(12)
    ctx.stroke()
    # shine
    for (y, rx) in ((124, 40), (93, 30), (66, 20)):
        ctx.new_path()
        ctx.arc(cx - rx * 0.2, y, rx * 0.7, math.pi * 1.15, math.pi * 1.45)
        set_rgb(ctx, (1, 1, 1), 0.35)
        ctx.set_line_width(4)
        ctx.stroke()
    # cheeky face
    for x in (cx - 22, cx + 22):
        ellipse(ctx, x, 98, 9, 10)
        set_rgb(ctx, PAL['white'])
        ctx.fill_preserve()
        set_rgb(ctx, dark)
        ctx.set_line_width(2)
        ctx.stroke()
        ellipse(ctx, x + 2, 100, 4, 5)
        set_rgb(ctx, PAL['ink'])
        ctx.fill()
    ctx.new_path()
    ctx.arc(cx, 122, 14, 0.2, math.pi - 0.2)
    set_rgb(ctx, dark)
    ctx.set_line_width(3.5)
    ctx.stroke()
    img = to_pil(surf)
    return img


def feces_shadow():
    w, h = 150, 44
    surf, ctx = new_surface(w, h)
    ellipse(ctx, w / 2, h / 2, 62, 14)
    ctx.set_source(rgrad(w / 2, h / 2, 2, 62, [(0, (0, 0, 0, 0.55)), (1, (0, 0, 0, 0.0))]))
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1, 14 / 62)
    ctx.translate(-w / 2, -h / 2)
    ctx.restore()
    ctx.fill()
    img = to_pil(surf)
    from common import blur
    return blur(img, 3)


def skin_num_frame():
    w, h = 66, 52
    surf, ctx = new_surface(w, h)
    rounded_rect(ctx, 2, 2, w - 4, h - 4, 16)
    ctx.set_source(vgrad(0, h, [(0, (0.18, 0.12, 0.10, 0.92)), (1, (0.05, 0.03, 0.03, 0.92))]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold'])
    ctx.set_line_width(2.5)
    ctx.stroke()
    return to_pil(surf)


# ---------------------------------------------------------------- shadow and arrows
def card_shadow():
    surf, ctx = new_surface(118, 182)
    rounded_rect(ctx, 5, 5, 108, 172, 10)
    set_rgb(ctx, (0, 0, 0), 0.45)
    ctx.fill()
    from common import blur
    return blur(to_pil(surf), 3)


ARROW_CELL = 60


def arrow_sheet():
    """Hint pointers, one row per hint type; four frames of a bobbing, glinting pointer.
    The last pixel row and column of each cell stay empty (frames are one pixel smaller)."""
    cw = ch = ARROW_CELL
    sheet = Image.new('RGBA', (cw * 4, ch * 3), (0, 0, 0, 0))
    colours = {1: ((1.0, 0.88, 0.30), (0.80, 0.52, 0.05)),
               2: ((0.55, 0.95, 0.55), (0.10, 0.55, 0.20)),
               3: ((1.0, 0.45, 0.35), (0.75, 0.05, 0.05))}
    bob = [0, 2.5, 4, 2.5]
    for t in (1, 2, 3):
        for f in range(4):
            surf, ctx = new_surface(cw, ch)
            light, dark = colours[t]
            d = bob[f]
            # pointer aimed at the card's corner from just right of the month index, which
            # takes the card's first 32 pixels across and must stay readable
            ctx.save()
            ctx.translate(35, 3 + d)
            ctx.scale(0.72, 0.8)
            ctx.new_path()
            poly(ctx, [(0, 0), (26, 8), (17, 13), (30, 26), (25, 31), (12, 18), (8, 27)])
            ctx.set_source(vgrad(0, 30, [(0, light), (1, dark)]))
            ctx.fill_preserve()
            ctx.restore()
            # a pale halo keeps the dark edge visible on the red and black faces
            set_rgb(ctx, PAL['cream'], 0.9)
            ctx.set_line_width(3.6)
            ctx.stroke_preserve()
            set_rgb(ctx, PAL['ink'])
            ctx.set_line_width(2.0)
            ctx.stroke()
            # one pip per matching desk card (three for a possible bomb), in a column
            for k in range(t):
                ellipse(ctx, 52, 35 + k * 9 + d * 0.5, 4, 4)
                set_rgb(ctx, PAL['cream'], 0.9)
                ctx.set_line_width(3.4)
                ctx.stroke_preserve()
                set_rgb(ctx, light)
                ctx.fill_preserve()
                set_rgb(ctx, PAL['ink'])
                ctx.set_line_width(1.5)
                ctx.stroke()
            if f == 2:
                star_path(ctx, 39, 5.5 + d, 5, 1.5, 4, 0)
                set_rgb(ctx, PAL['white'])
                ctx.fill()
            img = to_pil(surf)
            px = img.load()
            for i in range(cw):
                px[i, ch - 1] = (0, 0, 0, 0)
            for j in range(ch):
                px[cw - 1, j] = (0, 0, 0, 0)
            sheet.paste(img, (f * cw, (t - 1) * ch))
    return sheet


# ---------------------------------------------------------------- table frames
def hand_tray(w, h, n, pitch, first_x, slot_w, slot_h, cy, r=18, corner='bottom'):
    surf, ctx = new_surface(w, h)
    if corner == 'bottom':
        rounded_rect(ctx, 0, 0, w, h + 30, r)
    else:
        rounded_rect(ctx, -30, -30, w + 30, h + 30, r)
    ctx.set_source(vgrad(0, h, [(0, (0.20, 0.09, 0.06, 0.92)), (1, (0.08, 0.03, 0.02, 0.95))]))
    ctx.fill_preserve()
    ctx.set_source(vgrad(0, h, [(0, PAL['gold_light']), (1, PAL['gold_dark'])]))
    ctx.set_line_width(4)
    ctx.stroke()
    for k in range(n):
        x = first_x + k * pitch
        rounded_rect(ctx, x - slot_w / 2, cy - slot_h / 2, slot_w, slot_h, 8 * slot_w / 118)
        set_rgb(ctx, (0, 0, 0), 0.35)
        ctx.fill_preserve()
        set_rgb(ctx, PAL['gold'], 0.30)
        ctx.set_line_width(1.5)
        ctx.stroke()
    return to_pil(surf)


def self_card_frame():
    # the game centres its ten hand places (124 apart, first at 63) in this picture
    return hand_tray(1242, 190, 10, 124, 63, 122, 186, 96, corner='bottom')


def other_card_frame():
    # small computer cards at 46 + 87 k, 69.5 from the top edge
    w, h = 876, 140
    return hand_tray(w, h, 10, 87, 46, 89, 136, 69.5, corner='top')


def turn_light(up):
    w, h = 1242, 40
    surf, ctx = new_surface(w, h)
    # brightest at the edge that touches the desk
    edge = h if up else 0
    g = vgrad(0, h, [(0, (1, 0.85, 0.35, 0.0 if up else 0.85)), (1, (1, 0.85, 0.35, 0.85 if up else 0.0))])
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()
    # fade out at both ends
    img = to_pil(surf)
    mask = Image.linear_gradient('L').rotate(90, expand=True).resize((w // 2, h))
    import numpy as np
    arr = np.asarray(img).astype(np.float32)
    xs = np.linspace(0, 1, w)
    fade = np.clip(np.minimum(xs, 1 - xs) / 0.25, 0, 1)
    arr[..., 3] *= fade[None, :]
    surf2, ctx2 = new_surface(w, h)
    out = Image.fromarray(arr.astype(np.uint8), 'RGBA')
    s2, c2 = new_surface(w, h)
    line_y = h - 3 if up else 3
    c2.rectangle(w * 0.15, line_y - 2, w * 0.7, 4)
    c2.set_source(hgrad(w * 0.15, w * 0.85, [(0, (1, 1, 0.8, 0)), (0.5, (1, 1, 0.85, 1)), (1, (1, 1, 0.8, 0))]))
    c2.fill()
    return Image.alpha_composite(out, to_pil(s2))


# ---------------------------------------------------------------- decision panels
def title_text(ctx, text, cx, cy, lang, size, max_w):
    fancy_text(ctx, text, cx, cy, fam(lang, serif=(lang != 'en')), size, PAL['gold_light'],
               outline=PAL['red_dark'], outline_w=max(2.5, size * 0.07), max_w=max_w,
               shadow=(0, 4, (0, 0, 0), 0.5))


def card_well(ctx, cx, cy):
    rounded_rect(ctx, cx - 66, cy - 100, 132, 200, 12)
    set_rgb(ctx, (0, 0, 0), 0.45)
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold'], 0.5)
    ctx.set_line_width(2)
    ctx.stroke()


def sel_one(lang):
    text = {'en': 'Choose one card', 'cn': '请选择一张牌', 'cnt': '請選擇一張牌'}[lang]
    w, h = 520, 400
    surf, ctx = new_surface(w, h)
    lacquer_panel(ctx, 0, 0, w, h)
    # cards sit at (+-150, -37) from the centre, y up
    for x in (-150, 150):
        card_well(ctx, w / 2 + x, h / 2 + 37)
    title_text(ctx, text, w / 2, 58, lang, 44, w - 70)
    # a little pointing hand between the wells
    fancy_text(ctx, '?', w / 2, h / 2 + 37, LATIN, 70, PAL['gold'], outline=(0, 0, 0), outline_w=2)
    return to_pil(surf)


def gostop():
    w, h = 640, 380
    surf, ctx = new_surface(w, h)
    lacquer_panel(ctx, 0, 0, w, h)
    cx = w / 2
    fancy_text(ctx, 'GO', cx - 150, 100, LATIN, 84, PAL['gold_light'], outline=PAL['red_dark'], outline_w=5,
               shadow=(0, 5, (0, 0, 0), 0.5))
    fancy_text(ctx, 'STOP', cx + 150, 100, LATIN, 76, (0.80, 0.88, 1.0), outline=PAL['blue_dark'], outline_w=5,
               shadow=(0, 5, (0, 0, 0), 0.5))
    fancy_text(ctx, '?', cx, 100, LATIN, 70, PAL['white'], outline=(0, 0, 0), outline_w=3)
    return to_pil(surf)


def usepi(lang):
    lines = {
        'en': ['Use the sake cup', 'as double junk?'],
        'cn': ['要把酒杯当作', '双皮使用吗？'],
        'cnt': ['要把酒杯當作', '雙皮使用嗎？'],
        'jp': ['盃をカス2枚として', '使いますか？'],
    }[lang]
    w, h = 700, 420
    surf, ctx = new_surface(w, h)
    lacquer_panel(ctx, 0, 0, w, h)
    # the September animal card on the left, the question beside it
    card = cards.render_card(0x91, 0.62)
    from common import from_pil
    cs = from_pil(card)
    ctx.set_source_surface(cs, 40, 36)
    ctx.paint()
    for i, line in enumerate(lines):
        title_text(ctx, line, w / 2 + 50, 78 + i * 66, lang, 46, w - 200)
    return to_pil(surf)


def show_card():
    w, h = 640, 250
    surf, ctx = new_surface(w, h)
    lacquer_panel(ctx, 0, 0, w, h, r=24)
    # felt bed under the revealed cards
    rounded_rect(ctx, 26, 24, w - 52, h - 48, 14)
    ctx.set_source(vgrad(24, h - 24, [(0, PAL['felt']), (1, PAL['felt_dark'])]))
    ctx.fill()
    return to_pil(surf)


# ---------------------------------------------------------------- result panel
def score_panel():
    w, h = 1000, 1250
    surf, ctx = new_surface(w, h)
    lacquer_panel(ctx, 0, 0, w, h, r=44, body=((0.16, 0.32, 0.72), (0.05, 0.13, 0.38)))
    # paper for the result lines (black text), below the win/lose picture
    px0, py0, pw, ph = 60, 396, w - 120, 568
    rounded_rect(ctx, px0, py0, pw, ph, 22)
    ctx.set_source(vgrad(py0, py0 + ph, [(0, PAL['cream']), (1, (0.93, 0.89, 0.80))]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold_dark'])
    ctx.set_line_width(3)
    ctx.stroke()
    # ruled lines under every text line (line k sits at 625 - 225 + 60 k)
    for k in range(1, 10):
        y = 400 + 60 * k + 30
        if y > py0 + ph - 10:
            break
        ctx.new_path()
        ctx.move_to(px0 + 30, y)
        ctx.line_to(px0 + pw - 30, y)
        set_rgb(ctx, PAL['blue'], 0.18)
        ctx.set_line_width(1.5)
        ctx.stroke()
    # header glow behind the win/lose picture (its centre is 336 above the panel centre)
    hy = h / 2 - 336
    ellipse(ctx, w / 2, hy, 420, 120)
    ctx.set_source(rgrad(w / 2, hy, 10, 420, [(0, (1, 0.95, 0.7, 0.45)), (1, (1, 0.95, 0.7, 0.0))]))
    ctx.save()
    ctx.restore()
    ctx.fill()
    # corner blossoms
    for (x, y) in ((70, 80), (w - 160, 80), (70, h - 80), (w - 70, h - 80)):
        M.blossom(ctx, x, y, 18, PAL['pink'], PAL['crimson'], outline=PAL['red_dark'])
    return to_pil(surf)


def result_word(text, lang, win):
    w, h = 760, 220
    surf, ctx = new_surface(w, h)
    if win:
        # rays of a rising sun
        rays = rgrad(w / 2, h - 10, 20, 360, [(0, (1, 0.92, 0.6, 0.55)), (0.7, (1, 0.92, 0.6, 0.25)),
                                                (1, (1, 0.92, 0.6, 0.0))])
        for i in range(18):
            a = math.pi + i * math.pi / 17
            ctx.new_path()
            ctx.move_to(w / 2, h - 10)
            ctx.arc(w / 2, h - 10, 360, a - 0.05, a + 0.05)
            ctx.close_path()
            ctx.set_source(rays)
            ctx.fill()
        fill = vgrad(40, 180, [(0, (1, 0.98, 0.75)), (0.55, PAL['gold']), (1, PAL['orange'])])
        outline, outline2 = PAL['red_dark'], PAL['cream']
    else:
        fill = vgrad(40, 180, [(0, (0.85, 0.90, 1.0)), (1, (0.45, 0.55, 0.75))])
        outline, outline2 = PAL['indigo'], (0.85, 0.88, 0.95)
    family = fam(lang, serif=(lang != 'en')) if lang != 'en' else LATIN_SERIF
    fancy_text(ctx, text, w / 2, h / 2, family, 130 if lang != 'en' else 120, fill, outline=outline,
               outline_w=6, outline2=outline2, outline2_w=10, max_w=w - 40, shadow=(0, 8, (0, 0, 0), 0.4))
    if win:
        for (x, y, r) in ((60, 50, 16), (w - 70, 60, 20), (110, 170, 10), (w - 120, 175, 12)):
            star_path(ctx, x, y, r, r * 0.35, 4, 0)
            set_rgb(ctx, PAL['white'])
            ctx.fill()
    else:
        for (x, y) in ((80, 60), (w - 80, 150)):
            M.rain(ctx, int(x), y - 40, y + 40, 5, (0.6, 0.7, 0.9), 0.8)
    return to_pil(surf)


# ---------------------------------------------------------------- help frame
def help_frame():
    w, h = 1152, 2048
    surf, ctx = new_surface(w, h)
    # darkened reading area with a thin gold border; the page scrolls over it
    rounded_rect(ctx, 8, 10, w - 16, h - 20, 26)
    set_rgb(ctx, (0.02, 0.02, 0.06), 0.55)
    ctx.fill_preserve()
    ctx.set_source(vgrad(0, h, [(0, PAL['gold_light']), (0.5, PAL['gold']), (1, PAL['gold_dark'])]))
    ctx.set_line_width(6)
    ctx.stroke()
    rounded_rect(ctx, 16, 18, w - 32, h - 36, 20)
    set_rgb(ctx, PAL['gold'], 0.5)
    ctx.set_line_width(2)
    ctx.stroke()
    for (x, y) in ((16, 18), (w - 16, 18), (16, h - 18), (w - 16, h - 18)):
        star_path(ctx, x, y, 16, 5, 4, 0)
        set_rgb(ctx, PAL['gold_light'])
        ctx.fill()
    return to_pil(surf)
