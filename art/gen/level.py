"""The title face's level button: which computer the player meets.

One pill button per level and language, in the two states of every image button
("off" at rest, "on" while pressed).  It is smaller than the start and rules buttons
(480 x 120) so it fits between them on every screen shape.
"""
import ui

LEVEL_SIZE = (480, 120)
LEVEL_TEXT = {
    'classic': {'en': 'Computer: Classic', 'cn': '电脑：普通', 'cnt': '電腦：普通', 'jp': 'コンピュータ：ふつう'},
    'strong': {'en': 'Computer: Strong', 'cn': '电脑：高手', 'cnt': '電腦：高手', 'jp': 'コンピュータ：つよい'},
}
# The classic level wears the quiet indigo of the rules button, the strong one the gold.
LEVEL_STYLE = {'classic': 'indigo', 'strong': 'gold'}


def level_button(level, lang, pressed):
    w, h = LEVEL_SIZE
    return ui.button(w, h, LEVEL_TEXT[level][lang], lang, LEVEL_STYLE[level], pressed=pressed,
                     size=h * 0.30, serif=(lang != 'en'))


def image_jobs(langs):
    """(file name, grid, opaque, maker) for the level pictures, for the given (suffix, lang) pairs."""
    jobs = []
    for level in ('classic', 'strong'):
        for suffix, lang in langs:
            for state in ('off', 'on'):
                jobs.append((f'level_{level}_{state}{suffix}.png', (1, 1), False,
                             lambda level=level, lang=lang, state=state: level_button(level, lang, state == 'on')))
    return jobs
