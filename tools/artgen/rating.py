"""The rating prompt's art: the big stars the player lights (a gold one and its unlit
shadow) and the emblem over the prompt, a heart on a gold medal with ribbon tails."""
from common import *
import ui

GOLD = ui.GOLD
HEART = 'M0,34 L-34,-2 Q-46,-16 -38,-28 Q-28,-42 -14,-40 Q-4,-38 0,-26 Q4,-38 14,-40 Q28,-42 38,-28 Q46,-16 34,-2 Z'


def big_star(name, edge, top, bottom, shine):
    # A plump five-pointed star with a thick dark outline, a bevel and a glint.
    s = Svg(160, 160)
    s.shadow(80, 146, 50, 8, op=0.18)
    s.poly(star_pts(80, 84, 72, 34, 5), fill=edge, stroke=OL, sw=8, join='round')
    s.poly(star_pts(80, 81, 64, 29, 5), fill=s.lin([(0, top), (100, bottom)]))
    s.poly(star_pts(80, 78, 40, 18, 5), fill='#ffffff', op=0.12)
    s.poly([(80, 20), (92, 52), (68, 52)], fill='#ffffff', op=shine)
    s.ellipse(58, 60, 8, 5, fill='#ffffff', op=shine)
    emit(name, s)


def emblem():
    # A gold medal with a red heart on it and two ribbon tails under it.
    s = Svg(200, 200)
    for side in (-1, 1):
        x = 100 + side * 34
        s.path('M%s,120 L%s,190 L%s,172 L%s,186 L%s,118 Z' % (f(x - 18), f(x - 18 + side * 10), f(x + side * 2),
                                                             f(x + 18 + side * 6), f(x + 18)),
               fill=s.lin([(0, '#ff7a5a'), (100, '#b81a34')]), stroke=OL, sw=5)
    s.circle(100, 92, 78, fill=s.lin([(0, GOLD[1]), (55, GOLD[0]), (100, GOLD[2])]), stroke=OL, sw=7)
    s.circle(100, 92, 62, fill=s.rad([(0, '#fff6d0'), (100, '#f0c860')]), stroke='#c88a10', sw=4)
    for i in range(12):
        a = math.radians(i * 30)
        s.circle(100 + 70 * math.cos(a), 92 + 70 * math.sin(a), 2.6, fill='#fff6c0', op=0.85)
    with s.group('translate(100,96) scale(1.05)'):
        s.path(HEART, fill=s.lin([(0, '#ff6a8a'), (100, '#d01a44')]), stroke=OL, sw=6)
        s.path('M-26,-22 Q-22,-32 -10,-32', stroke='#ffffff', sw=6, cap='round', op=0.85)
    for (x, y, r) in ((40, 30, 10), (164, 44, 8), (170, 132, 7)):
        s.poly(star_pts(x, y, r, r * 0.28, 4, -90), fill='#ffffff', stroke='#ffb820', sw=1.5)
    emit('ui_rate_emblem', s)


def build():
    big_star('ui_rate_star', '#e08a10', '#fff3a6', '#ffc21a', 0.55)
    big_star('ui_rate_star_empty', '#4a3a2c', '#9a8a78', '#6a5a4a', 0.2)
    emblem()
