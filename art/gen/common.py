"""Shared drawing helpers for the game's pictures.

Everything is drawn with cairo into ARGB surfaces and written through Pillow, so the
output depends only on this code, the fonts and the library versions: no clock, no
unseeded randomness.  `save_png` writes a PNG without time or text chunks.
"""
import math
import random

import cairo
import numpy as np
from PIL import Image, ImageFilter

# ---------------------------------------------------------------- palette
# One palette for the whole game: lacquer red and black, gold trim, cream paper,
# deep green felt and indigo night.
PAL = {
    'red': (0.76, 0.11, 0.13),
    'red_dark': (0.50, 0.05, 0.07),
    'red_light': (0.93, 0.33, 0.27),
    'crimson': (0.86, 0.08, 0.16),
    'gold': (0.95, 0.76, 0.28),
    'gold_light': (1.00, 0.91, 0.58),
    'gold_dark': (0.62, 0.43, 0.10),
    'cream': (0.985, 0.960, 0.895),
    'paper': (0.975, 0.945, 0.870),
    'ink': (0.10, 0.08, 0.08),
    'ink_soft': (0.22, 0.18, 0.17),
    'green': (0.13, 0.47, 0.25),
    'green_dark': (0.05, 0.26, 0.14),
    'felt': (0.07, 0.33, 0.21),
    'felt_dark': (0.03, 0.19, 0.12),
    'blue': (0.12, 0.30, 0.70),
    'blue_dark': (0.05, 0.14, 0.38),
    'blue_light': (0.45, 0.66, 0.95),
    'indigo': (0.09, 0.10, 0.25),
    'purple': (0.45, 0.22, 0.62),
    'purple_dark': (0.25, 0.10, 0.38),
    'pink': (0.98, 0.72, 0.78),
    'brown': (0.45, 0.27, 0.13),
    'brown_dark': (0.26, 0.15, 0.07),
    'wood': (0.40, 0.20, 0.10),
    'white': (1.0, 1.0, 1.0),
    'yellow': (0.99, 0.83, 0.15),
    'orange': (0.96, 0.52, 0.12),
    'grey': (0.55, 0.55, 0.57),
}

FONT_SANS = 'Noto Sans CJK SC'
FONT_SERIF = 'Noto Serif CJK SC'
# The CJK fonts carry their own Latin letters; the script variant only changes the
# shapes of the Han characters, so every text picks the variant of its language.
FONT_BY_LANG = {
    'en': ('Noto Sans CJK SC', 'Noto Serif CJK SC'),
    'cn': ('Noto Sans CJK SC', 'Noto Serif CJK SC'),
    'cnt': ('Noto Sans CJK TC', 'Noto Serif CJK TC'),
    'jp': ('Noto Sans CJK JP', 'Noto Serif CJK JP'),
    'ko': ('Noto Sans CJK KR', 'Noto Serif CJK KR'),
}


def rng(seed):
    """A private random source; every picture that wants variation names its seed."""
    return random.Random(seed)


# ---------------------------------------------------------------- surfaces
def new_surface(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(w), int(h))
    ctx = cairo.Context(surf)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def to_pil(surf):
    """Cairo's premultiplied BGRA to a straight RGBA Pillow image."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    stride = surf.get_stride()
    buf = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)[:, :w * 4]
    buf = buf.reshape(h, w, 4).astype(np.float32)
    b, g, r, a = buf[..., 0], buf[..., 1], buf[..., 2], buf[..., 3]
    safe = np.where(a > 0, a, 1.0)
    out = np.zeros((h, w, 4), dtype=np.float32)
    out[..., 0] = np.where(a > 0, r * 255.0 / safe, 0)
    out[..., 1] = np.where(a > 0, g * 255.0 / safe, 0)
    out[..., 2] = np.where(a > 0, b * 255.0 / safe, 0)
    out[..., 3] = a
    return Image.fromarray(np.clip(out + 0.5, 0, 255).astype(np.uint8), 'RGBA').copy()


def from_pil(img):
    """A straight RGBA Pillow image to a new cairo surface."""
    img = img.convert('RGBA')
    w, h = img.size
    arr = np.asarray(img).astype(np.float32)
    a = arr[..., 3:4] / 255.0
    pre = arr[..., :3] * a
    bgra = np.zeros((h, w, 4), dtype=np.uint8)
    bgra[..., 0] = np.clip(pre[..., 2] + 0.5, 0, 255)
    bgra[..., 1] = np.clip(pre[..., 1] + 0.5, 0, 255)
    bgra[..., 2] = np.clip(pre[..., 0] + 0.5, 0, 255)
    bgra[..., 3] = arr[..., 3].astype(np.uint8)
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    data = np.frombuffer(surf.get_data(), dtype=np.uint8).reshape(h, stride)
    data[:, :w * 4] = bgra.reshape(h, w * 4)
    surf.mark_dirty()
    return surf


def save_png(img, path, opaque=False):
    """Writes a PNG with no time, text or gamma chunks: same pixels, same bytes."""
    if opaque:
        img = img.convert('RGB')
    img.save(path, format='PNG', optimize=True)


def blur(img, radius):
    return img.filter(ImageFilter.GaussianBlur(radius))


def paste_surface(ctx, surf, x=0, y=0, alpha=1.0):
    ctx.save()
    ctx.set_source_surface(surf, x, y)
    ctx.paint_with_alpha(alpha)
    ctx.restore()


def drop_shadow(img, offset=(0, 6), radius=8, opacity=0.55, color=(0, 0, 0)):
    """Returns img with a soft shadow of its alpha behind it (same size)."""
    a = img.getchannel('A')
    sh = Image.new('RGBA', img.size, tuple(int(c * 255) for c in color) + (0,))
    sh.putalpha(a.point(lambda v: int(v * opacity)))
    sh = blur(sh, radius)
    moved = Image.new('RGBA', img.size, (0, 0, 0, 0))
    moved.paste(sh, offset)
    return Image.alpha_composite(moved, img)


def glow(img, radius=10, color=(1, 0.9, 0.5), strength=1.0):
    a = img.getchannel('A')
    g = Image.new('RGBA', img.size, tuple(int(c * 255) for c in color) + (0,))
    g.putalpha(a.point(lambda v: min(255, int(v * strength))))
    g = blur(g, radius)
    return Image.alpha_composite(g, img)


# ---------------------------------------------------------------- paths
def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def star_path(ctx, cx, cy, r_out, r_in, points=5, rot=-math.pi / 2):
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / points
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


def poly(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def smooth(ctx, pts, close=False, tension=0.5):
    """A Catmull-Rom curve through the points, as cairo Bezier segments."""
    n = len(pts)
    if close:
        P = [pts[-1]] + list(pts) + [pts[0], pts[1]]
    else:
        P = [pts[0]] + list(pts) + [pts[-1]]
    ctx.move_to(*pts[0])
    segs = n if close else n - 1
    for i in range(segs):
        p0, p1, p2, p3 = P[i], P[i + 1], P[i + 2], P[i + 3]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def set_rgb(ctx, c, a=1.0):
    if isinstance(c, str):
        c = PAL[c]
    if len(c) == 4:
        ctx.set_source_rgba(*c)
    else:
        ctx.set_source_rgba(c[0], c[1], c[2], a)


def fill_stroke(ctx, fill, stroke=None, width=1.0, alpha=1.0):
    if fill is not None:
        set_rgb(ctx, fill, alpha)
        if stroke is not None:
            ctx.fill_preserve()
        else:
            ctx.fill()
    if stroke is not None:
        set_rgb(ctx, stroke, alpha)
        ctx.set_line_width(width)
        ctx.stroke()


def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for off, c in stops:
        if isinstance(c, str):
            c = PAL[c]
        if len(c) == 3:
            g.add_color_stop_rgb(off, *c)
        else:
            g.add_color_stop_rgba(off, *c)
    return g


def hgrad(x0, x1, stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    for off, c in stops:
        if isinstance(c, str):
            c = PAL[c]
        if len(c) == 3:
            g.add_color_stop_rgb(off, *c)
        else:
            g.add_color_stop_rgba(off, *c)
    return g


def rgrad(cx, cy, r0, r1, stops):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r1)
    for off, c in stops:
        if isinstance(c, str):
            c = PAL[c]
        if len(c) == 3:
            g.add_color_stop_rgb(off, *c)
        else:
            g.add_color_stop_rgba(off, *c)
    return g


def mix(a, b, t):
    if isinstance(a, str):
        a = PAL[a]
    if isinstance(b, str):
        b = PAL[b]
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


# ---------------------------------------------------------------- text
def font(ctx, family, size, bold=True):
    ctx.select_font_face(family, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    fo = cairo.FontOptions()
    fo.set_antialias(cairo.ANTIALIAS_GRAY)
    fo.set_hint_style(cairo.HINT_STYLE_NONE)
    fo.set_hint_metrics(cairo.HINT_METRICS_OFF)
    ctx.set_font_options(fo)


def text_extent(ctx, text):
    xb, yb, w, h, xa, ya = ctx.text_extents(text)
    return xb, yb, w, h, xa


def text_path_centered(ctx, text, cx, cy, family, size, bold=True, max_w=None):
    """Adds the outline of the text to the path, its ink box centred on (cx, cy).
    Shrinks the font when the text would be wider than max_w."""
    font(ctx, family, size, bold)
    xb, yb, w, h, _ = text_extent(ctx, text)
    if max_w is not None and w > max_w:
        size = size * max_w / w
        font(ctx, family, size, bold)
        xb, yb, w, h, _ = text_extent(ctx, text)
    ctx.move_to(cx - w / 2 - xb, cy - h / 2 - yb)
    ctx.text_path(text)
    return size


def fancy_text(ctx, text, cx, cy, family, size, fill, outline=None, outline_w=0.0,
               outline2=None, outline2_w=0.0, bold=True, max_w=None, shadow=None):
    """Text with up to two outlines (outer first) and an optional offset shadow."""
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    if shadow is not None:
        ctx.save()
        ctx.new_path()
        text_path_centered(ctx, text, cx + shadow[0], cy + shadow[1], family, size, bold, max_w)
        set_rgb(ctx, shadow[2], shadow[3] if len(shadow) > 3 else 0.5)
        if outline2 is not None:
            ctx.set_line_width(outline2_w * 2)
            ctx.stroke_preserve()
        elif outline is not None:
            ctx.set_line_width(outline_w * 2)
            ctx.stroke_preserve()
        ctx.fill()
        ctx.restore()
    ctx.new_path()
    text_path_centered(ctx, text, cx, cy, family, size, bold, max_w)
    if outline2 is not None:
        set_rgb(ctx, outline2)
        ctx.set_line_width(outline2_w * 2)
        ctx.stroke_preserve()
    if outline is not None:
        set_rgb(ctx, outline)
        ctx.set_line_width(outline_w * 2)
        ctx.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        set_rgb(ctx, fill)
    ctx.fill()
    ctx.new_path()


def simple_text(ctx, text, cx, cy, family, size, color, bold=True, max_w=None):
    ctx.new_path()
    text_path_centered(ctx, text, cx, cy, family, size, bold, max_w)
    set_rgb(ctx, color)
    ctx.fill()
    ctx.new_path()
