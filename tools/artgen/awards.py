"""The awards panel's art: the icons of the achievement rows that the rest of the art set lacks,
and the yellow frame that marks a completed row."""
from common import *
import fx
import ui

GOLD = ui.GOLD


def yellow_frame():
    # A gold rounded frame with a dark edge, sliced over the row it marks (32 px corners).
    s = Svg(96, 96)
    s.rect(5, 5, 86, 86, rx=22, stroke='#7a4a10', sw=10)
    s.rect(5, 5, 86, 86, rx=22, stroke=s.linu([(0, '#fff3a6'), (55, '#ffd23c'), (100, '#e09a18')], 0, 0, 0, 96), sw=6)
    s.path('M18,9 H60', stroke='#ffffff', sw=2, cap='round', op=0.7)
    emit('ui_yellow_frame', s, border=(32, 32, 32, 32))


def wave_flag():
    # A banner on a pole over a wall: waves held.
    s = Svg(112, 112)
    ui.disc(s, '#9ad0ff', '#2a64c8')
    s.rect(30, 74, 52, 18, rx=3, fill=s.lin([(0, '#c9c2b4'), (100, '#8a8272')]), stroke=OL, sw=4)
    for x in (30, 47, 64):
        s.rect(x, 66, 10, 10, fill='#b8b0a0', stroke=OL, sw=3)
    s.line(40, 20, 40, 76, stroke=OL, sw=8)
    s.line(40, 20, 40, 76, stroke='#8a5a33', sw=4)
    s.path('M42,22 Q60,16 80,24 Q72,34 80,46 Q60,40 42,46 Z', fill=s.lin([(0, '#ff7a5a'), (100, '#c81a34')]), stroke=OL, sw=4)
    s.path('M48,28 Q58,25 68,28', stroke='#ffffff', sw=3, cap='round', op=0.6)
    s.circle(40, 18, 5, fill=GOLD[0], stroke=OL, sw=2.5)
    emit('ui_award_wave', s)


def purse():
    # An open purse with coins spilling out: coins spent.
    s = Svg(96, 96)
    s.path('M18,44 Q14,86 48,88 Q82,86 78,44 Z', fill=s.lin([(0, '#c98a4b'), (100, '#7a4220')]), stroke=OL, sw=5)
    s.path('M16,44 Q48,34 80,44', stroke=OL, sw=7, cap='round')
    s.path('M16,44 Q48,34 80,44', stroke='#e0a86a', sw=3, cap='round')
    s.path('M40,40 Q36,30 44,26 M56,40 Q60,30 52,26', stroke=OL, sw=4, cap='round')
    embed(s, fx.coin(1.0), 'translate(44,6) scale(0.95)')
    embed(s, fx.coin(1.0), 'translate(18,14) scale(0.8)')
    s.path('M30,62 Q48,70 66,62', stroke='#ffffff', sw=3, cap='round', op=0.35)
    emit('ui_award_purse', s)


def exchange():
    # A gem turning into a coin, with the arrow between: gems traded for coins.
    s = Svg(112, 96)
    fx.gem(s, 28, 44, 1.3)
    embed(s, fx.coin(1.0), 'translate(62,26) scale(1.1)')
    s.path('M38,74 Q56,90 76,72', stroke=OL, sw=9, cap='round')
    s.path('M38,74 Q56,90 76,72', stroke='#ffffff', sw=4, cap='round')
    s.poly([(70, 64), (84, 66), (78, 80)], fill='#ffffff', stroke=OL, sw=3.5)
    emit('ui_award_exchange', s)


def powers():
    # Four orbs in the power-ups' colours around a spark: any power-up used.
    s = Svg(112, 112)
    ui.disc(s, '#c88cff', '#5424a0')
    for (x, y, c1, c2) in ((36, 36, '#ffb86a', '#e0501a'), (76, 36, '#9ad0ff', '#2a64c8'),
                           (36, 76, '#fff3a6', '#e0a010'), (76, 76, '#98f062', '#2a9a20')):
        s.circle(x, y, 14, fill=s.rad([(0, c1), (100, c2)], 35, 35, 70), stroke=OL, sw=3.5)
        s.circle(x - 4, y - 5, 4, fill='#ffffff', op=0.7)
    s.poly(star_pts(56, 56, 16, 6, 4, -90), fill='#ffffff', stroke=OL, sw=2.5)
    emit('ui_award_powers', s)


def build():
    yellow_frame()
    wave_flag()
    purse()
    exchange()
    powers()
