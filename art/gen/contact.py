"""Contact sheets for reviewing the art: every card cell with its identity code, and
every other picture with its file name.  Written to art/contact/, not to resources."""
import cards
from common import new_surface, simple_text, to_pil
from PIL import Image


def label(text, w, h=34, size=20, colour=(1, 1, 1)):
    surf, ctx = new_surface(w, h)
    simple_text(ctx, text, w / 2, h / 2, 'Liberation Sans', size, colour, max_w=w - 6)
    return to_pil(surf)


def checker(w, h, a=(46, 52, 60), b=(58, 64, 72), step=16):
    img = Image.new('RGBA', (w, h), a + (255,))
    px = img.load()
    for y in range(h):
        for x in range(w):
            if ((x // step) + (y // step)) % 2:
                px[x, y] = b + (255,)
    return img


def card_contact(path, scale=2):
    cw, ch = int(cards.CW * scale), int(cards.CH * scale)
    pad, lab = 10, 34
    cols = 8
    cells = cards.all_cells()
    rows = 7
    sheet = Image.new('RGBA', (cols * (cw + pad) + pad, rows * (ch + lab + pad) + pad), (20, 70, 45, 255))
    for cid, c, r in cells:
        x = pad + c * (cw + pad)
        y = pad + r * (ch + lab + pad)
        sheet.alpha_composite(cards.render_card(cid, scale), (x, y))
        text = cid if isinstance(cid, str) else f'0x{cid:02X}'
        sheet.alpha_composite(label(text, cw, lab), (x, y + ch))
    sheet.convert('RGB').save(path, optimize=True)


def picture_contact(rendered, path, tile=(300, 240), cols=6):
    items = [(n, im) for n, im in rendered.items() if n != 'card_s.png']
    tw, th = tile
    lab = 30
    rows = (len(items) + cols - 1) // cols
    sheet = Image.new('RGBA', (cols * tw, rows * (th + lab)), (30, 30, 36, 255))
    bg = checker(tw - 8, th - 8)
    for i, (name, im) in enumerate(items):
        x = (i % cols) * tw
        y = (i // cols) * (th + lab)
        sheet.alpha_composite(bg, (x + 4, y + 4))
        k = min((tw - 12) / im.width, (th - 12) / im.height, 1.0)
        thumb = im.resize((max(1, int(im.width * k)), max(1, int(im.height * k))), Image.LANCZOS)
        sheet.alpha_composite(thumb, (x + (tw - thumb.width) // 2, y + (th - thumb.height) // 2))
        sheet.alpha_composite(label(f'{name} {im.width}x{im.height}', tw, lab, 15), (x, y + th))
    sheet.convert('RGB').save(path, optimize=True)
