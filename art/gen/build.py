"""Renders every picture and sound of the game into a resources folder.

    python3 build.py --out DIR [--contact DIR] [--only images|sounds]

Writes DIR/*.png, DIR/ogg/*.ogg and DIR/manifest.json; with --contact also the two
contact sheets used to review the art (they are not game resources).
"""
import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cards  # noqa: E402
import level  # noqa: E402
import scenes  # noqa: E402
import signs  # noqa: E402
import ui  # noqa: E402
from common import save_png  # noqa: E402

LANGS = [('', 'en'), ('_cn', 'cn'), ('_cnt', 'cnt'), ('_jp', 'jp')]

BUTTON_TEXT = {
    'start_btn': {'en': 'Start', 'cn': '开始', 'cnt': '開始', 'jp': 'スタート'},
    'help_btn': {'en': 'Rules', 'cn': '规则', 'cnt': '規則', 'jp': 'ルール'},
    'btn_again': {'en': 'Play again', 'cn': '再来一局', 'cnt': '再來一局', 'jp': 'もう一度'},
}
WIN_TEXT = {'': ('You win!', 'en'), '_cn': ('恭喜！', 'cn'), '_jp': ('あなたの勝ち！', 'jp')}
LOSE_TEXT = {'': ('You lose', 'en'), '_cn': ('你输了', 'cn'), '_cnt': ('你輸了', 'cnt'),
             '_jp': ('あなたの負け', 'jp')}


def image_jobs():
    """(file name, grid, opaque, maker) for every picture, in manifest order."""
    jobs = [
        ('card_s.png', (8, 7), False, lambda: cards.render_sheet(1.0)),
        ('arrow.png', (4, 3), False, ui.arrow_sheet),
        ('shadow.png', (1, 1), False, ui.card_shadow),
        ('main_bk.png', (1, 1), True, scenes.main_bk),
        ('back_moon.png', (1, 1), False, scenes.back_moon),
        ('back_bird.png', (1, 1), False, scenes.back_bird),
        ('back_flower.png', (1, 1), False, scenes.back_flower),
        ('back_light.png', (1, 1), False, scenes.back_light),
    ]
    for suffix, lang in LANGS:
        jobs.append((f'title{suffix}.png', (1, 1), False, lambda lang=lang: scenes.title(lang)))
    for base, size, style in (('start_btn', (560, 170), 'red'), ('help_btn', (560, 170), 'indigo'),
                              ('btn_again', (480, 140), 'red')):
        for suffix, lang in LANGS:
            for state in ('off', 'on'):
                text = BUTTON_TEXT[base][lang]
                jobs.append((f'{base}_{state}{suffix}.png', (1, 1), False,
                             lambda text=text, lang=lang, state=state, size=size, style=style:
                             ui.button(size[0], size[1], text, lang, style, pressed=(state == 'on'),
                                       serif=(lang != 'en'))))
    jobs += [
        ('background.png', (1, 1), True, scenes.background),
        ('backcenter.png', (1, 1), True, scenes.backcenter),
        ('backcenter_top.png', (1, 1), True, lambda: scenes.backcenter_edge(True)),
        ('backcenter_bottom.png', (1, 1), True, lambda: scenes.backcenter_edge(False)),
        ('self_card_frame.png', (1, 1), False, ui.self_card_frame),
        ('other_card_frame.png', (1, 1), False, ui.other_card_frame),
        ('score_info.png', (1, 1), False, ui.score_info),
        ('num5.png', (10, 1), False, ui.num_sheet),
        ('num_minus.png', (1, 1), False, ui.num_minus),
        ('down_light.png', (1, 1), False, lambda: ui.turn_light(False)),
        ('up_light.png', (1, 1), False, lambda: ui.turn_light(True)),
        ('cao_dan.png', (4, 1), False, lambda: signs.ribbon_sign('cao_dan')),
        ('qing_dan.png', (4, 1), False, lambda: signs.ribbon_sign('qing_dan')),
        ('hong_dan.png', (4, 1), False, lambda: signs.ribbon_sign('hong_dan')),
        ('bird.png', (2, 1), False, signs.bird_sign),
    ]
    for n in range(1, 10):
        jobs.append((f'go{n}.png', (1, 1), False, lambda n=n: signs.go_sign(n)))
    jobs += [
        ('three_light.png', (1, 1), False, lambda: signs.lights_sign(3)),
        ('four_light.png', (1, 1), False, lambda: signs.lights_sign(4)),
        ('five_light.png', (1, 1), False, lambda: signs.lights_sign(5)),
        ('skin_num_frame.png', (1, 1), False, ui.skin_num_frame),
        ('feces.png', (1, 1), False, ui.feces),
        ('feces_shadow.png', (1, 1), False, ui.feces_shadow),
        ('sound_on.png', (1, 1), False, lambda: ui.sound_icon(True)),
        ('sound_off.png', (1, 1), False, lambda: ui.sound_icon(False)),
        ('btn_question_off.png', (1, 1), False, lambda: ui.round_button(100, ui.icon_question)),
        ('btn_question_on.png', (1, 1), False, lambda: ui.round_button(100, ui.icon_question, pressed=True)),
        ('btn_close.png', (1, 1), False,
         lambda: ui.round_button(96, ui.icon_close, face=((0.92, 0.25, 0.22), (0.60, 0.05, 0.07)))),
        ('sel_one.png', (1, 1), False, lambda: ui.sel_one('en')),
        ('sel_one_cn.png', (1, 1), False, lambda: ui.sel_one('cn')),
        ('sel_one_cnt.png', (1, 1), False, lambda: ui.sel_one('cnt')),
    ]
    for suffix, lang in LANGS:
        jobs.append((f'dhk_03{suffix}.png', (1, 1), False, lambda lang=lang: ui.usepi(lang)))
    jobs += [
        ('gostop.png', (1, 1), False, ui.gostop),
        ('show_card.png', (1, 1), False, ui.show_card),
    ]
    for name, label, style in (('btn_go', 'GO', 'red'), ('btn_stop', 'STOP', 'indigo'),
                               ('yes_btn', 'YES', 'green'), ('no_btn', 'NO', 'red')):
        for state in ('off', 'on'):
            jobs.append((f'{name}_{state}.png', (1, 1), False,
                         lambda label=label, style=style, state=state:
                         ui.button(250, 112, label, 'en', style, pressed=(state == 'on'))))
    jobs.append(('score_panel_blue.png', (1, 1), False, ui.score_panel))
    for suffix, (text, lang) in WIN_TEXT.items():
        jobs.append((f'win{suffix}.png', (1, 1), False, lambda text=text, lang=lang: ui.result_word(text, lang, True)))
    for suffix, (text, lang) in LOSE_TEXT.items():
        jobs.append((f'lose{suffix}.png', (1, 1), False,
                     lambda text=text, lang=lang: ui.result_word(text, lang, False)))
    jobs += [
        ('help_frame.png', (1, 1), False, ui.help_frame),
        ('flash_bk.png', (1, 1), True, scenes.flash_bk),
    ]
    jobs += level.image_jobs(LANGS)
    return jobs


def build_images(out, contact=None, only=None):
    entries = []
    rendered = {}
    for name, grid, opaque, maker in image_jobs():
        if only and name not in only:
            continue
        img = maker()
        w, h = img.size
        assert w % grid[0] == 0 and h % grid[1] == 0, f'{name}: {w}x{h} not divisible by {grid}'
        save_png(img, os.path.join(out, name), opaque=opaque)
        entries.append({'name': name, 'width': w, 'height': h, 'grid': list(grid)})
        rendered[name] = img
    if contact:
        import contact as C
        os.makedirs(contact, exist_ok=True)
        C.card_contact(os.path.join(contact, 'cards.png'))
        C.picture_contact(rendered, os.path.join(contact, 'pictures.png'))
    return entries


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    ap.add_argument('--contact')
    ap.add_argument('--only', choices=['images', 'sounds'])
    ap.add_argument('--names', nargs='*')
    args = ap.parse_args()
    os.makedirs(os.path.join(args.out, 'ogg'), exist_ok=True)
    t0 = time.time()
    manifest_path = os.path.join(args.out, 'manifest.json')
    images, sounds = [], []
    if args.only != 'sounds':
        images = build_images(args.out, args.contact, set(args.names) if args.names else None)
        print(f'images: {len(images)} in {time.time() - t0:.1f} s')
    if args.only != 'images':
        import sounds as S
        t1 = time.time()
        sounds = S.build_sounds(os.path.join(args.out, 'ogg'))
        print(f'sounds: {len(sounds)} in {time.time() - t1:.1f} s')
    if args.only is None and not args.names:
        with open(manifest_path, 'w') as f:
            json.dump({'images': images, 'sounds': [f'ogg/{s}.ogg' for s in sounds]}, f, indent=1)
            f.write('\n')


if __name__ == '__main__':
    main()
