"""Announcement signs: lights, the ribbon sets, godori and the Go calls.

They are shown to players of every language, so they carry the game's own Korean
words (with a romanised line under them) and numerals.
"""
import math

import motifs as M
from common import (PAL, ellipse, fancy_text, font, glow, mix, new_surface, poly, rgrad,
                    rounded_rect, set_rgb, simple_text, star_path, text_extent, to_pil, vgrad)
from PIL import Image

KO = 'Noto Sans CJK KR'
KO_SERIF = 'Noto Serif CJK KR'
LATIN = 'Liberation Sans'


def banner(ctx, x, y, w, h, body, rim=PAL['gold']):
    """A scroll-like banner: rounded plate with folded ends."""
    for side in (-1, 1):
        ex = x if side < 0 else x + w
        ctx.new_path()
        poly(ctx, [(ex, y + 14), (ex - side * 30, y + 20), (ex - side * 18, y + h / 2 + 8),
                   (ex - side * 30, y + h - 4), (ex, y + h - 10)])
        set_rgb(ctx, mix(body[1], (0, 0, 0), 0.3))
        ctx.fill()
    rounded_rect(ctx, x, y, w, h, 16)
    ctx.set_source(vgrad(y, y + h, [(0, body[0]), (1, body[1])]))
    ctx.fill_preserve()
    set_rgb(ctx, rim)
    ctx.set_line_width(4)
    ctx.stroke()
    rounded_rect(ctx, x + 8, y + 8, w - 16, h - 16, 10)
    set_rgb(ctx, rim, 0.5)
    ctx.set_line_width(1.5)
    ctx.stroke()


def sparkles(ctx, pts, phase):
    for i, (x, y, r) in enumerate(pts):
        k = (i + phase) % 4
        s = (0.35, 0.7, 1.0, 0.6)[k]
        star_path(ctx, x, y, r * s, r * s * 0.3, 4, 0)
        set_rgb(ctx, PAL['white'], 0.95)
        ctx.fill()


CAPTION_H = 26.0      # ink height of the capitals of a sign's Latin caption


def caption(ctx, text, cx, cy, fill, outline, outline_w=2.5, max_w=None):
    """The Latin line of a sign, its capitals CAPTION_H tall, centred on (cx, cy) and
    squeezed across when it would be wider than max_w: it is the line every player
    reads, whatever the interface language."""
    font(ctx, LATIN, 40, True)
    _, yb, _, h, _ = text_extent(ctx, 'H')
    k = CAPTION_H / h
    xb, _, w, _, _ = text_extent(ctx, text)
    sx = k if max_w is None else min(k, max_w / w)
    ctx.save()
    ctx.translate(cx - w * sx / 2 - xb * sx, cy - CAPTION_H / 2 - yb * k)
    ctx.scale(sx, k)
    ctx.new_path()
    ctx.move_to(0, 0)
    ctx.text_path(text)
    ctx.restore()
    set_rgb(ctx, outline)
    ctx.set_line_width(outline_w * 2)
    ctx.stroke_preserve()
    set_rgb(ctx, fill)
    ctx.fill()
    ctx.new_path()


# ---------------------------------------------------------------- lights
def lights_sign(count):
    w, h = 440, 180
    surf, ctx = new_surface(w, h)
    banner(ctx, 30, 20, w - 60, 118, (PAL['red_light'], PAL['red_dark']))
    fill = vgrad(30, 140, [(0, (1, 0.98, 0.78)), (0.6, PAL['gold']), (1, PAL['orange'])])
    fancy_text(ctx, f'{count}光', w / 2, 60, KO_SERIF, 64, fill, outline=PAL['red_dark'], outline_w=4,
               outline2=PAL['cream'], outline2_w=7, max_w=w - 120, shadow=(0, 4, (0, 0, 0), 0.45))
    caption(ctx, f'{count} BRIGHTS', w / 2, 113, PAL['gold_light'], PAL['red_dark'], max_w=w - 110)
    # one sun per light
    for k in range(count):
        x = w / 2 + (k - (count - 1) / 2) * 34
        ellipse(ctx, x, 156, 13, 13)
        ctx.set_source(rgrad(x - 3, 153, 1, 13, [(0, PAL['red_light']), (1, PAL['crimson'])]))
        ctx.fill_preserve()
        set_rgb(ctx, PAL['gold_light'])
        ctx.set_line_width(2.5)
        ctx.stroke()
    img = to_pil(surf)
    return glow(img, 6, (1, 0.85, 0.4), 0.6)


# ---------------------------------------------------------------- ribbon sets
RIBBON_SETS = {
    'hong_dan': ('홍단', 'HONG-DAN', (PAL['crimson'], PAL['red_dark']), PAL['crimson'], True),
    'cao_dan': ('초단', 'CHO-DAN', ((0.30, 0.62, 0.28), PAL['green_dark']), PAL['crimson'], False),
    'qing_dan': ('청단', 'CHEONG-DAN', (PAL['blue'], PAL['blue_dark']), PAL['blue'], True),
}


def small_ribbon(ctx, cx, cy, col, angle, writing):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    w, h = 20, 78
    ctx.new_path()
    poly(ctx, [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (0, h / 2 - 7), (-w / 2, h / 2)])
    set_rgb(ctx, col)
    ctx.fill_preserve()
    set_rgb(ctx, PAL['gold_light'])
    ctx.set_line_width(2)
    ctx.stroke()
    if writing:
        for i in range(3):
            ctx.new_path()
            ctx.move_to(-3, -h / 2 + 14 + i * 14)
            ctx.line_to(3, -h / 2 + 20 + i * 14)
            set_rgb(ctx, PAL['ink'] if col != PAL['blue'] else PAL['white'])
            ctx.set_line_width(2)
            ctx.stroke()
    ctx.restore()


def ribbon_sign(name):
    word, roman, body, rcol, writing = RIBBON_SETS[name]
    fw, fh = 380, 180
    sheet = Image.new('RGBA', (fw * 4, fh), (0, 0, 0, 0))
    for f in range(4):
        surf, ctx = new_surface(fw, fh)
        # the three ribbons swing in, one more each frame, then all glint
        shown = min(3, f + 1)
        for k in range(3):
            if k < shown:
                swing = (0.18, -0.12, 0.06, 0.0)[f] * (1 if k % 2 else -1)
                small_ribbon(ctx, fw / 2 + (k - 1) * 46, 54, rcol, -0.25 + k * 0.25 + swing, writing)
        banner(ctx, 26, 72, fw - 52, 100, body)
        fancy_text(ctx, word, fw / 2, 101, KO, 46, PAL['white'], outline=mix(body[1], (0, 0, 0), 0.3),
                   outline_w=4, shadow=(0, 4, (0, 0, 0), 0.5))
        caption(ctx, roman, fw / 2, 148, PAL['gold_light'], mix(body[1], (0, 0, 0), 0.4), max_w=fw - 90)
        sparkles(ctx, [(40, 84, 12), (fw - 44, 90, 14), (fw - 40, 156, 9), (40, 158, 8)], f)
        sheet.paste(to_pil(surf), (f * fw, 0))
    return sheet


# ---------------------------------------------------------------- godori
def bird_sign():
    """Godori: the three birds (bush warbler, cuckoo, goose) hopping over the banner."""
    fw, fh = 420, 190
    sheet = Image.new('RGBA', (fw * 2, fh), (0, 0, 0, 0))
    for f in range(2):
        surf, ctx = new_surface(fw, fh)
        hop = [(0, 8), (8, 0), (0, 8)]
        M.warbler(ctx, 96, 50 + hop[0][f], 1.5)
        M.cuckoo(ctx, 212, 42 + hop[1][f], 1.15)
        M.goose(ctx, 330, 50 + hop[2][f], 1.7, f == 0)
        banner(ctx, 26, 82, fw - 52, 96, ((0.99, 0.72, 0.25), (0.80, 0.40, 0.05)))
        fancy_text(ctx, '고도리', fw / 2, 110, KO, 44, PAL['white'], outline=PAL['red_dark'], outline_w=4,
                   shadow=(0, 4, (0, 0, 0), 0.5))
        caption(ctx, 'GODORI', fw / 2, 155, PAL['red_dark'], PAL['cream'], max_w=fw - 100)
        sparkles(ctx, [(40, 96, 12), (fw - 40, 100, 14)], f * 2)
        sheet.paste(to_pil(surf), (f * fw, 0))
    return sheet


# ---------------------------------------------------------------- Go
def go_sign(n):
    w, h = 560, 270
    surf, ctx = new_surface(w, h)
    # burst behind the call
    cx, cy = w / 2, h / 2
    ctx.new_path()
    pts = []
    for i in range(28):
        r = 128 if i % 2 == 0 else 92
        a = i * math.pi / 14
        pts.append((cx + math.cos(a) * r * 1.9, cy + math.sin(a) * r * 0.95))
    poly(ctx, pts)
    ctx.set_source(rgrad(cx, cy, 10, 240, [(0, PAL['yellow']), (0.6, PAL['orange']), (1, PAL['crimson'])]))
    ctx.fill_preserve()
    set_rgb(ctx, PAL['red_dark'])
    ctx.set_line_width(5)
    ctx.stroke()
    fill = vgrad(60, 210, [(0, PAL['white']), (0.5, (1, 0.95, 0.7)), (1, PAL['gold'])])
    fancy_text(ctx, str(n), cx - 120, cy + 4, 'Liberation Serif', 190, fill, outline=PAL['red_dark'],
               outline_w=8, outline2=PAL['ink'], outline2_w=12, shadow=(0, 8, (0, 0, 0), 0.45))
    fancy_text(ctx, 'GO!', cx + 70, cy + 4, LATIN, 128, fill, outline=PAL['red_dark'], outline_w=7,
               outline2=PAL['ink'], outline2_w=11, shadow=(0, 8, (0, 0, 0), 0.45))
    return to_pil(surf)
