"""The gift bird: a plump blue bird facing right in four wing beats, and the package it
carries on a string, closed and burst open."""
from common import *

BODY = '#3f8fe0'
BELLY = '#bfe6ff'
WING = '#2a62b8'
BEAK = '#ffaa2a'
BOX = '#e8443a'
RIBBON = '#ffd84a'


def wing(s, angle):
    # One wing from the shoulder, turned `angle` degrees (negative: raised).
    with s.group('rotate(%s 92 78)' % f(angle)):
        s.path('M92,78 Q58,40 20,46 Q34,60 30,70 Q46,72 48,82 Q68,88 92,84 Z',
               fill=s.lin([(0, lighter(WING, 0.25)), (100, WING)]), stroke=OL, sw=5)
        s.path('M40,58 Q60,62 80,76', stroke=lighter(WING, 0.5), sw=3, cap='round', op=0.7)
        s.path('M46,72 Q64,76 84,82', stroke=lighter(WING, 0.5), sw=3, cap='round', op=0.5)


def bird(name, angle):
    s = Svg(200, 160)
    # Tail feathers.
    s.path('M48,92 L10,78 L18,96 L6,108 L46,104 Z', fill=darker(BODY, 0.2), stroke=OL, sw=5)
    # Feet holding the string.
    s.path('M96,118 L92,134 M108,118 L110,134', stroke=BEAK, sw=5, cap='round')
    s.path('M86,134 L116,134', stroke=OL, sw=4, cap='round')
    # Body and belly.
    s.path(blob(98, 92, 44, n=10, jitter=0.04, seed=3, sx=1.12, sy=0.82), fill=s.lin([(0, lighter(BODY, 0.2)), (100, BODY)]),
           stroke=OL, sw=5.5)
    s.path('M70,106 Q100,128 134,104 Q128,88 104,90 Q80,92 70,106 Z', fill=BELLY, op=0.9)
    # Head, cheek, eye and beak.
    s.circle(142, 62, 30, fill=s.lin([(0, lighter(BODY, 0.3)), (100, BODY)]), stroke=OL, sw=5.5)
    s.circle(150, 74, 7, fill='#ff8aa0', op=0.7)
    s.circle(152, 56, 8.5, fill='#ffffff', stroke=OL, sw=3)
    s.circle(155, 57, 4.5, fill=OL)
    s.circle(157, 54, 1.6, fill='#ffffff')
    s.poly([(168, 60), (194, 68), (168, 76)], fill=BEAK, stroke=OL, sw=4)
    s.path('M170,68 L190,68', stroke=darker(BEAK, 0.3), sw=2, cap='round')
    # A tuft on the head.
    s.path('M132,34 Q128,18 140,14 Q138,24 146,32', fill=BODY, stroke=OL, sw=4)
    wing(s, angle)
    emit(name, s)


def box(s, top):
    # The box under its lid line at `top` (y), with the ribbon down its front.
    s.rect(22, top, 96, 76, rx=8, fill=s.lin([(0, lighter(BOX, 0.15)), (100, darker(BOX, 0.2))]), stroke=OL, sw=5)
    s.rect(60, top, 20, 76, fill=RIBBON, stroke=OL, sw=3.5)
    s.path('M30,%s Q40,%s 52,%s' % (f(top + 12), f(top + 8), f(top + 10)), stroke='#ffffff', sw=3, cap='round', op=0.5)


def package_closed():
    s = Svg(140, 150)
    # The string up to the bird's feet.
    s.path('M70,0 L70,40', stroke=OL, sw=5, cap='round')
    s.path('M70,0 L70,40', stroke='#c8a070', sw=2.5, cap='round')
    box(s, 64)
    # The lid, its ribbon and the bow.
    s.rect(16, 48, 108, 24, rx=7, fill=s.lin([(0, lighter(BOX, 0.3)), (100, BOX)]), stroke=OL, sw=5)
    s.rect(60, 48, 20, 24, fill=lighter(RIBBON, 0.2), stroke=OL, sw=3.5)
    s.path('M70,48 Q44,22 40,40 Q40,52 70,48 Z', fill=RIBBON, stroke=OL, sw=4)
    s.path('M70,48 Q96,22 100,40 Q100,52 70,48 Z', fill=RIBBON, stroke=OL, sw=4)
    s.circle(70, 46, 7, fill=darker(RIBBON, 0.15), stroke=OL, sw=3.5)
    emit('gift_package_closed', s)


def package_opened():
    s = Svg(140, 150)
    # Light pouring out of the open box.
    s.path('M28,68 L4,0 L136,0 L112,68 Z', fill=s.lin([(0, '#fff6c0', 0), (100, '#fff3a6', 0.85)]))
    for x, y, r in ((34, 18, 9), (104, 12, 11), (70, 4, 7)):
        s.poly(star_pts(x, y, r, r * 0.3, 4, -90), fill='#ffffff', stroke='#ffb820', sw=1.5)
    s.path('M70,0 L70,30', stroke=OL, sw=5, cap='round')
    s.path('M70,0 L70,30', stroke='#c8a070', sw=2.5, cap='round')
    box(s, 68)
    # The lid tipped back on one side, the bow undone.
    with s.group('rotate(-28 24 60)'):
        s.rect(14, 40, 108, 24, rx=7, fill=s.lin([(0, lighter(BOX, 0.3)), (100, BOX)]), stroke=OL, sw=5)
        s.rect(58, 40, 20, 24, fill=lighter(RIBBON, 0.2), stroke=OL, sw=3.5)
    s.path('M80,68 Q104,56 118,74', stroke=RIBBON, sw=7, cap='round')
    s.path('M80,68 Q104,56 118,74', stroke=OL, sw=1.5, op=0.6)
    # Coins and a gem peeking over the rim.
    s.ellipse(56, 68, 12, 8, fill='#ffd23a', stroke=OL, sw=3)
    s.ellipse(86, 66, 12, 8, fill='#ffd23a', stroke=OL, sw=3)
    s.poly([(64, 66), (72, 52), (80, 66), (72, 74)], fill='#7a8cff', stroke=OL, sw=3)
    emit('gift_package_open', s)


def build():
    # Wings raised, level and lowered; the level frame comes again on the way up.
    for i, angle in enumerate((-34, -8, 22)):
        bird('gift_bird_fly_%d' % i, angle)
    add_set('gift_bird_fly', ['gift_bird_fly_0', 'gift_bird_fly_1', 'gift_bird_fly_2', 'gift_bird_fly_1'])
    package_closed()
    package_opened()
