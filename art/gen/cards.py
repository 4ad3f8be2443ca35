"""The card sheet: 48 month cards, the two bonus cards, the back and the bomb dummy.

Sheet "card_s.png": 8 columns x 7 rows of 118 x 182 cells.  Month m, number n sits in
column ((m-1) mod 2)*4 + n-1 of row (m-1) div 2; row 6 holds the double and triple
bonus cards, the back and the bomb dummy in columns 0..3.
"""
import math

import cairo

import motifs as M
from common import (PAL, ellipse, fancy_text, fill_stroke, font, new_surface, poly, rgrad,
                    rounded_rect, set_rgb, simple_text, star_path, text_extent, to_pil, vgrad)

CW, CH = 118, 182
BORDER = 3.0          # the red of the back shows as a thin rim around every face
FACE_R = 8.0

LIGHT, STRIP, SKIN, POINT = 1, 2, 3, 4

# kind and decoration of every month card
KIND = {
    0x11: LIGHT, 0x12: STRIP, 0x13: SKIN, 0x14: SKIN,
    0x21: POINT, 0x22: STRIP, 0x23: SKIN, 0x24: SKIN,
    0x31: LIGHT, 0x32: STRIP, 0x33: SKIN, 0x34: SKIN,
    0x41: POINT, 0x42: STRIP, 0x43: SKIN, 0x44: SKIN,
    0x51: POINT, 0x52: STRIP, 0x53: SKIN, 0x54: SKIN,
    0x61: POINT, 0x62: STRIP, 0x63: SKIN, 0x64: SKIN,
    0x71: POINT, 0x72: STRIP, 0x73: SKIN, 0x74: SKIN,
    0x81: LIGHT, 0x82: POINT, 0x83: SKIN, 0x84: SKIN,
    0x91: POINT, 0x92: STRIP, 0x93: SKIN, 0x94: SKIN,
    0xA1: POINT, 0xA2: STRIP, 0xA3: SKIN, 0xA4: SKIN,
    0xB1: LIGHT, 0xB2: SKIN, 0xB3: SKIN, 0xB4: SKIN,
    0xC1: LIGHT, 0xC2: POINT, 0xC3: STRIP, 0xC4: SKIN,
}
RED_POETRY = {0x12, 0x22, 0x32}
GRASS = {0x42, 0x52, 0x72}
BLUE = {0x62, 0x92, 0xA2}
BIRDS = {0x21, 0x41, 0x82}
DOUBLE_JUNK = {0xB2, 0xC4}

MONTH_NAMES = {1: 'pine', 2: 'plum', 3: 'cherry', 4: 'wisteria', 5: 'iris', 6: 'peony',
               7: 'bush clover', 8: 'pampas', 9: 'chrysanthemum', 10: 'maple',
               11: 'paulownia', 12: 'willow'}


def cell_of(cid):
    if cid == 0xD0:
        return 0, 6
    if cid == 0xE0:
        return 1, 6
    if cid == 'back':
        return 2, 6
    if cid == 0xF0:
        return 3, 6
    m, n = cid >> 4, cid & 0xF
    return ((m - 1) % 2) * 4 + n - 1, (m - 1) // 2


def all_cells():
    """(code, column, row) for every filled cell, in sheet order."""
    out = []
    for m in range(1, 13):
        for n in range(1, 5):
            cid = m * 16 + n
            c, r = cell_of(cid)
            out.append((cid, c, r))
    for cid in (0xD0, 0xE0, 'back', 0xF0):
        c, r = cell_of(cid)
        out.append((cid, c, r))
    return out


# ---------------------------------------------------------------- frame pieces
def face_clip(ctx):
    rounded_rect(ctx, BORDER, BORDER, CW - 2 * BORDER, CH - 2 * BORDER, FACE_R - 2)


def card_base(ctx, paper=None):
    rounded_rect(ctx, 0.5, 0.5, CW - 1, CH - 1, FACE_R)
    set_rgb(ctx, PAL['red'])
    ctx.fill_preserve()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(1)
    ctx.stroke()
    face_clip(ctx)
    set_rgb(ctx, paper or PAL['paper'])
    ctx.fill()


def light_emblem(ctx):
    """The 光 seal in the top right corner of every light."""
    cx, cy, r = CW - 17, 17, 11
    ellipse(ctx, cx, cy, r + 1.2, r + 1.2)
    set_rgb(ctx, PAL['cream'])
    ctx.fill()
    ellipse(ctx, cx, cy, r, r)
    set_rgb(ctx, PAL['crimson'])
    ctx.fill_preserve()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(0.8)
    ctx.stroke()
    simple_text(ctx, '光', cx, cy, 'Noto Sans CJK KR', 14.5, PAL['white'])


def value_badge(ctx, value, cx=CW - 17, cy=17, r=11):
    """Gold seal with the junk value, for the cards worth more than one junk."""
    ellipse(ctx, cx, cy, r + 1.2, r + 1.2)
    set_rgb(ctx, PAL['cream'])
    ctx.fill()
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(rgrad(cx - 3, cy - 3, 1, r, [(0, PAL['gold_light']), (1, PAL['gold'])]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold_dark'])
    ctx.set_line_width(1)
    ctx.stroke()
    simple_text(ctx, str(value), cx, cy, 'Noto Sans CJK KR', 15, PAL['red_dark'])


def ribbon(ctx, cid):
    """A ribbon hung across the card: red with writing, plain red, blue, or striped."""
    ctx.save()
    ctx.translate(62, 92)
    ctx.rotate(-0.22)
    w, h = 22, 104
    ctx.new_path()
    poly(ctx, [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (0, h / 2 - 7), (-w / 2, h / 2)])
    if cid in BLUE:
        col, edge = PAL['blue'], PAL['blue_dark']
    else:
        col, edge = PAL['crimson'], PAL['red_dark']
    set_rgb(ctx, col)
    ctx.fill_preserve()
    set_rgb(ctx, edge)
    ctx.set_line_width(1.2)
    ctx.stroke()
    # white inner line like the paper strips
    ctx.new_path()
    poly(ctx, [(-w / 2 + 2.5, -h / 2 + 2.5), (w / 2 - 2.5, -h / 2 + 2.5), (w / 2 - 2.5, h / 2 - 3),
               (0, h / 2 - 9.5), (-w / 2 + 2.5, h / 2 - 3)])
    set_rgb(ctx, PAL['white'], 0.85)
    ctx.set_line_width(0.8)
    ctx.stroke()
    if cid == 0xC3:
        # December's ribbon belongs to no set: banded in several colours
        bands = [PAL['yellow'], PAL['crimson'], PAL['blue'], PAL['crimson'], PAL['green'], PAL['crimson']]
        for i, c in enumerate(bands):
            ctx.new_path()
            ctx.rectangle(-w / 2 + 0.6, -h / 2 + 10 + i * 15, w - 1.2, 7)
            set_rgb(ctx, c)
            ctx.fill()
    elif cid in RED_POETRY:
        for i, ch in enumerate('홍단'):
            simple_text(ctx, ch, 0, -22 + i * 20, 'Noto Sans CJK KR', 15, PAL['ink'])
    elif cid in BLUE:
        for i, ch in enumerate('청단'):
            simple_text(ctx, ch, 0, -22 + i * 20, 'Noto Sans CJK KR', 15, PAL['white'])
    elif cid in GRASS:
        for i, ch in enumerate('초단'):
            simple_text(ctx, ch, 0, -22 + i * 20, 'Noto Sans CJK KR', 11, (1, 1, 1, 0.55))
    ctx.restore()


# The corner index: the month number over a kind mark, on a small cream plate in the
# card's top-left corner.  It keeps inside the first INDEX_W pixels across, the part of a
# card that still shows when the next desk card of its month lies 30 px further right
# (and so also in the piles, fanned 40 px apart); the hint arrow keeps to its right.
INDEX_X, INDEX_Y, INDEX_W, INDEX_H = 3.5, 3.5, 27.0, 62.0
NUMERAL_H = 26.0      # ink height of the month number
MARK_H = 24.0         # height of the kind mark
NUMERAL_FONT = 'Liberation Sans Narrow'


def numeral(ctx, text, cx, top, height, max_w, color):
    """The month number, its ink exactly `height` tall, squeezed across to fit max_w."""
    font(ctx, NUMERAL_FONT, 40, True)
    xb, yb, w, h, _ = text_extent(ctx, text)
    k = height / h
    sx = min(k, max_w / w)
    ctx.save()
    ctx.translate(cx - w * sx / 2 - xb * sx, top - yb * k)
    ctx.scale(sx, k)
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.text_path(text)
    ctx.restore()
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    set_rgb(ctx, PAL['cream'])
    ctx.set_line_width(2.4)
    ctx.stroke_preserve()
    set_rgb(ctx, color)
    ctx.fill()
    ctx.new_path()


def diamond(ctx, cx, cy, rx, ry):
    ctx.new_path()
    poly(ctx, [(cx, cy - ry), (cx + rx, cy), (cx, cy + ry), (cx - rx, cy)])


def kind_mark(ctx, cid, cx, cy):
    """The sign under the month number, MARK_H tall: what kind of card this is.
    light: red disc with 光; animal: gold star (orange for the three godori birds);
    ribbon: a hanging ribbon in its set's colour (red with writing, red with a green
    band for grass, blue, banded for December); junk: a grey diamond; junk worth
    more (double junk, the bonus cards): a gold diamond with its value."""
    kind = KIND.get(cid)
    half = MARK_H / 2
    if cid in (0xD0, 0xE0) or cid in DOUBLE_JUNK:
        value = {0xD0: 2, 0xE0: 3}.get(cid, 2)
        diamond(ctx, cx, cy, 12.5, half)
        ctx.set_source(rgrad(cx - 3, cy - 4, 1, 13, [(0, PAL['gold_light']), (1, PAL['gold'])]))
        ctx.fill_preserve()
        set_rgb(ctx, PAL['red_dark'])
        ctx.set_line_width(1.6)
        ctx.stroke()
        simple_text(ctx, str(value), cx, cy + 0.5, 'Liberation Sans', 15, PAL['red_dark'])
    elif kind == LIGHT:
        ellipse(ctx, cx, cy, half, half)
        set_rgb(ctx, PAL['crimson'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['red_dark'])
        ctx.set_line_width(1.2)
        ctx.stroke()
        simple_text(ctx, '光', cx, cy, 'Noto Sans CJK KR', 15, PAL['white'])
    elif kind == STRIP:
        w, h = 14.0, MARK_H
        x0, y0 = cx - w / 2, cy - h / 2
        ctx.new_path()
        poly(ctx, [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (cx, y0 + h - 5), (x0, y0 + h)])
        if cid in BLUE:
            set_rgb(ctx, PAL['blue'])
        else:
            set_rgb(ctx, PAL['crimson'])
        ctx.fill_preserve()
        ctx.save()
        ctx.clip()
        if cid == 0xC3:
            for i, c in enumerate((PAL['yellow'], PAL['blue'], PAL['green'])):
                ctx.rectangle(x0, y0 + 2 + i * 7, w, 3.5)
                set_rgb(ctx, c)
                ctx.fill()
        elif cid in GRASS:
            ctx.rectangle(x0, y0, w, 7)
            set_rgb(ctx, PAL['green'])
            ctx.fill()
        elif cid in RED_POETRY or cid in BLUE:
            for i in range(2):
                ctx.rectangle(cx - 1.6, y0 + 4 + i * 8, 3.2, 5)
                set_rgb(ctx, PAL['ink'] if cid in RED_POETRY else PAL['white'])
                ctx.fill()
        ctx.restore()
        ctx.new_path()
        poly(ctx, [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (cx, y0 + h - 5), (x0, y0 + h)])
        set_rgb(ctx, PAL['blue_dark'] if cid in BLUE else PAL['red_dark'])
        ctx.set_line_width(1.2)
        ctx.stroke()
    elif kind == POINT:
        star_path(ctx, cx, cy + 1.4, half + 0.8, 5.4)
        set_rgb(ctx, PAL['gold'] if cid not in BIRDS else PAL['orange'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['ink'])
        ctx.set_line_width(1.2)
        ctx.stroke()
    else:
        diamond(ctx, cx, cy, 10, half)
        set_rgb(ctx, PAL['grey'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['ink_soft'])
        ctx.set_line_width(1.2)
        ctx.stroke()


def corner_index(ctx, cid, month_label, label_color=None):
    x, y, w, h = INDEX_X, INDEX_Y, INDEX_W, INDEX_H
    rounded_rect(ctx, x, y, w, h, 5)
    set_rgb(ctx, PAL['cream'], 0.9)
    ctx.fill_preserve()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(1.0)
    ctx.stroke()
    numeral(ctx, month_label, x + w / 2, y + 3, NUMERAL_H, w - 3, label_color or PAL['ink'])
    kind_mark(ctx, cid, x + w / 2, y + h - 3 - MARK_H / 2)


# ---------------------------------------------------------------- month scenes
def scene(ctx, cid):
    m, n = cid >> 4, cid & 0xF
    kind = KIND[cid]
    if m == 1:
        if cid == 0x11:
            M.sky_band(ctx, 0, 120, PAL['crimson'], (0.99, 0.80, 0.60))
            M.sun(ctx, 86, 90, 19)
            M.hill(ctx, [(-6, 150), (40, 132), (90, 142), (124, 130)], PAL['green_dark'])
            M.pine(ctx)
            M.crane(ctx)
        else:
            M.hill(ctx, [(-6, 140), (30, 126), (70, 138), (124, 122)], PAL['crimson'])
            M.pine(ctx)
    elif m == 2:
        if cid == 0x21:
            M.sky_band(ctx, 0, 182, (0.99, 0.86, 0.72), PAL['paper'])
        M.plum(ctx)
        if cid == 0x21:
            M.warbler(ctx, 58, 136, 1.5)
            M.stroke_curve(ctx, [(20, 160), (60, 152), (110, 158)], 3, PAL['brown_dark'])
        elif kind == SKIN:
            M.hill(ctx, [(-6, 160), (40, 150), (80, 158), (124, 146)], PAL['crimson'])
    elif m == 3:
        if cid == 0x31:
            M.sky_band(ctx, 0, 100, (0.99, 0.88, 0.90), PAL['paper'])
            M.cherry(ctx)
            M.curtain(ctx)
        else:
            M.cherry(ctx, low=True)
            M.hill(ctx, [(-6, 162), (40, 150), (80, 160), (124, 148)], PAL['crimson'])
    elif m == 4:
        if cid == 0x41:
            M.sky_band(ctx, 0, 182, PAL['crimson'], (0.98, 0.62, 0.45))
            M.crescent(ctx, 34, 150, 13, (0.98, 0.62, 0.45))
        M.wisteria(ctx)
        if cid == 0x41:
            M.cuckoo(ctx, 70, 120, 1.1)
    elif m == 5:
        M.iris(ctx, flowers=(cid != 0x51))
        if cid == 0x51:
            M.bridge(ctx)
            for (x, y) in ((24, 40), (60, 26), (94, 44)):
                M.iris_flower(ctx, x, y, 1.1)
    elif m == 6:
        M.peony(ctx, variant=1 if kind == SKIN else 0)
        if cid == 0x61:
            M.butterfly(ctx, 40, 40, 1.2, -0.3, PAL['blue_light'], PAL['yellow'])
            M.butterfly(ctx, 86, 60, 1.0, 0.4, PAL['yellow'], PAL['blue'])
    elif m == 7:
        M.clover(ctx, boar=(cid == 0x71))
        if cid == 0x71:
            M.boar(ctx)
    elif m == 8:
        if cid == 0x81:
            M.sky_band(ctx, 0, 130, PAL['crimson'], (0.98, 0.60, 0.40))
            M.full_moon(ctx, 59, 64, 36)
            M.pampas_hill(ctx, 112)
        elif cid == 0x82:
            M.sky_band(ctx, 0, 130, PAL['crimson'], (0.98, 0.60, 0.40))
            M.goose(ctx, 88, 36, 1.15, True)
            M.goose(ctx, 60, 60, 1.15, False)
            M.goose(ctx, 34, 84, 1.15, True)
            M.pampas_hill(ctx, 112)
        else:
            M.sky_band(ctx, 0, 100, (0.99, 0.88, 0.80), PAL['paper'])
            M.pampas_hill(ctx, 80)
    elif m == 9:
        M.chrysanthemums(ctx, cup=(cid == 0x91))
        if cid == 0x91:
            M.sake_cup(ctx, 60, 128)
            simple_text(ctx, '壽', 60, 124, 'Noto Serif CJK TC', 15, PAL['gold'])
    elif m == 10:
        M.maples(ctx, deer=(cid == 0xA1))
        if cid == 0xA1:
            M.deer(ctx)
    elif m == 11:
        if cid == 0xB1:
            M.sky_band(ctx, 0, 182, (0.99, 0.90, 0.55), PAL['paper'])
            M.paulownia(ctx, phoenix=True)
            M.phoenix(ctx)
        elif cid == 0xB2:
            M.sky_band(ctx, 0, 182, PAL['paper'], (0.99, 0.86, 0.60))
            M.paulownia(ctx, colour=PAL['crimson'])
        else:
            M.paulownia(ctx)
    elif m == 12:
        if cid == 0xC4:
            M.lightning_drum(ctx)
            M.willow(ctx, sparse=True)
            M.rain(ctx, 12, n=14, color=(1, 1, 1), alpha=0.5)
        else:
            M.sky_band(ctx, 0, 182, (0.78, 0.80, 0.86), PAL['paper'])
            M.willow(ctx)
            M.rain(ctx, 12 + n)
            if cid == 0xC1:
                M.umbrella_man(ctx)
            elif cid == 0xC2:
                M.swallow(ctx, 44, 118, 1.3)
    if kind == STRIP:
        ribbon(ctx, cid)


def draw_month_card(ctx, cid):
    card_base(ctx)
    ctx.save()
    face_clip(ctx)
    ctx.clip()
    scene(ctx, cid)
    ctx.restore()
    kind = KIND[cid]
    if kind == LIGHT:
        light_emblem(ctx)
    if cid in DOUBLE_JUNK:
        value_badge(ctx, 2)
    corner_index(ctx, cid, str(cid >> 4))
    # a fine line around the face keeps pale pictures apart from the felt
    face_clip(ctx)
    set_rgb(ctx, PAL['red_dark'], 0.6)
    ctx.set_line_width(0.6)
    ctx.stroke()


def draw_bonus(ctx, value):
    card_base(ctx, paper=(0.99, 0.93, 0.70))
    ctx.save()
    face_clip(ctx)
    ctx.clip()
    # sunburst
    cx, cy = 59, 96
    for i in range(24):
        a0 = i * 2 * math.pi / 24
        ctx.new_path()
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, 160, a0, a0 + math.pi / 24)
        ctx.close_path()
        set_rgb(ctx, PAL['gold'], 0.35)
        ctx.fill()
    ellipse(ctx, cx, cy, 36, 36)
    ctx.set_source(rgrad(cx - 8, cy - 8, 4, 38, [(0, PAL['red_light']), (1, PAL['red'])]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold_dark'])
    ctx.set_line_width(2.5)
    ctx.stroke()
    fancy_text(ctx, str(value), cx, cy + 1, 'Liberation Serif', 54, PAL['gold_light'], outline=PAL['red_dark'],
               outline_w=1.6)
    # one star per junk it is worth
    for k in range(value):
        x = cx + (k - (value - 1) / 2) * 22
        star_path(ctx, x, 150, 9, 4)
        set_rgb(ctx, PAL['crimson'])
        ctx.fill_preserve()
        set_rgb(ctx, PAL['gold_dark'])
        ctx.set_line_width(1)
        ctx.stroke()
    fancy_text(ctx, 'BONUS', cx + 14, 44, 'Liberation Sans', 15, PAL['red_dark'], outline=PAL['cream'], outline_w=1.5)
    ctx.restore()
    corner_index(ctx, 0xD0 if value == 2 else 0xE0, f'+{value}', PAL['crimson'])
    face_clip(ctx)
    set_rgb(ctx, PAL['red_dark'], 0.6)
    ctx.set_line_width(0.6)
    ctx.stroke()


def draw_back(ctx):
    rounded_rect(ctx, 0.5, 0.5, CW - 1, CH - 1, FACE_R)
    ctx.set_source(rgrad(CW / 2, CH / 2, 10, 120, [(0, (0.84, 0.16, 0.17)), (1, PAL['red'])]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.save()
    rounded_rect(ctx, 7, 7, CW - 14, CH - 14, 5)
    ctx.clip()
    # diamond lattice pressed into the red
    set_rgb(ctx, PAL['red_dark'], 0.45)
    ctx.set_line_width(1.0)
    for k in range(-20, 30):
        ctx.new_path()
        ctx.move_to(k * 10, 0)
        ctx.line_to(k * 10 + 182 * 0.6, 182)
        ctx.stroke()
        ctx.new_path()
        ctx.move_to(k * 10, 0)
        ctx.line_to(k * 10 - 182 * 0.6, 182)
        ctx.stroke()
    ctx.restore()
    rounded_rect(ctx, 7, 7, CW - 14, CH - 14, 5)
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(1.4)
    ctx.stroke()
    # central flower crest
    ellipse(ctx, CW / 2, CH / 2, 19, 19)
    set_rgb(ctx, PAL['red_dark'])
    ctx.fill()
    M.blossom(ctx, CW / 2, CH / 2, 14, PAL['red_light'], PAL['red_dark'], outline=PAL['red_dark'])


def draw_bomb_dummy(ctx):
    # a grey token, plainly no playing card: dashed edge, no red rim, a bomb on it
    rounded_rect(ctx, 2, 2, CW - 4, CH - 4, FACE_R)
    set_rgb(ctx, (0.30, 0.31, 0.34), 0.78)
    ctx.fill_preserve()
    ctx.set_dash([7, 5])
    set_rgb(ctx, (0.85, 0.85, 0.88))
    ctx.set_line_width(2.4)
    ctx.stroke()
    ctx.set_dash([])
    M.bomb_icon(ctx, 54, 98, 26)
    fancy_text(ctx, 'BOMB', CW / 2, 150, 'Liberation Sans', 18, (0.92, 0.92, 0.94), outline=PAL['ink'],
               outline_w=1.4)


def draw_cell(ctx, cid):
    if cid == 'back':
        draw_back(ctx)
    elif cid == 0xD0:
        draw_bonus(ctx, 2)
    elif cid == 0xE0:
        draw_bonus(ctx, 3)
    elif cid == 0xF0:
        draw_bomb_dummy(ctx)
    else:
        draw_month_card(ctx, cid)


def render_card(cid, scale=1.0):
    surf, ctx = new_surface(math.ceil(CW * scale), math.ceil(CH * scale))
    ctx.scale(scale, scale)
    draw_cell(ctx, cid)
    return to_pil(surf)


def render_sheet(scale=1.0):
    from PIL import Image
    cw, ch = int(CW * scale), int(CH * scale)
    sheet = Image.new('RGBA', (cw * 8, ch * 7), (0, 0, 0, 0))
    for cid, c, r in all_cells():
        sheet.paste(render_card(cid, scale), (c * cw, r * ch))
    return sheet
