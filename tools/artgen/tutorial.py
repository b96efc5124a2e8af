"""The first-run tutorial and the settings panel: the gate warden who talks the new defender
through the first tower, his mouth for the talking look, the shade behind his speech box,
and the on/off switches of the settings panel."""
from common import *

STEEL = ('#e8edf4', '#a9b4c6', '#6c7890')
SKIN = ('#ffd9b8', '#e8a982')
BEARD = ('#f4f1ea', '#c9c3b8')
TABARD = ('#3f7fe0', '#1f4fa8')


def warden():
    s = Svg(260, 300)
    # shoulders in mail under a blue tabard with a gold trim
    s.path('M18,300 Q24,214 92,198 H168 Q236,214 242,300 Z', fill=s.lin([(0, STEEL[0]), (100, STEEL[2])]), stroke=OL, sw=6)
    s.path('M70,300 Q74,230 104,206 H156 Q186,230 190,300 Z', fill=s.lin([(0, TABARD[0]), (100, TABARD[1])]), stroke=OL, sw=5)
    s.path('M112,300 V236 L130,252 L148,236 V300', stroke='#ffd54a', sw=6, cap='round')
    for x in (40, 60, 200, 220):
        s.circle(x, 262, 4, fill=STEEL[2], op=0.6)
    # neck and face
    s.rect(106, 168, 48, 40, fill=SKIN[1], stroke=OL, sw=5)
    s.ellipse(130, 132, 62, 66, fill=s.lin([(0, SKIN[0]), (100, SKIN[1])]), stroke=OL, sw=6)
    # ears
    for d in (-1, 1):
        s.ellipse(130 + d * 62, 136, 11, 16, fill=SKIN[1], stroke=OL, sw=4.5)
    # beard and moustache around the mouth (the mouth is its own sprite)
    s.path('M72,140 Q74,214 130,226 Q186,214 188,140 Q170,176 130,178 Q90,176 72,140 Z',
           fill=s.lin([(0, BEARD[0]), (100, BEARD[1])]), stroke=OL, sw=5)
    s.path('M96,158 Q112,144 130,152 Q148,144 164,158 Q150,166 130,160 Q110,166 96,158 Z', fill=BEARD[0], stroke=OL, sw=4)
    # nose, eyes and brows
    s.ellipse(130, 138, 13, 16, fill=SKIN[1], stroke=OL, sw=4)
    for d in (-1, 1):
        x = 130 + d * 28
        s.ellipse(x, 116, 8, 9, fill='#ffffff', stroke=OL, sw=3.5)
        s.circle(x + d * 1.5, 117, 4.5, fill=OL)
        s.circle(x + d * 1.5 - 1.5, 115, 1.5, fill='#ffffff')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x - 14), f(102 + d * 0), f(x), f(94), f(x + 14), f(102)), stroke=BEARD[1], sw=8, cap='round')
        s.path('M%s,%s Q%s,%s %s,%s' % (f(x - 14), f(102), f(x), f(94), f(x + 14), f(102)), stroke=BEARD[0], sw=4, cap='round')
    s.ellipse(96, 146, 10, 6, fill='#ff8a7a', op=0.35)
    s.ellipse(164, 146, 10, 6, fill='#ff8a7a', op=0.35)
    # the kettle helmet with its brim and a red plume
    s.path('M130,18 Q196,10 214,26 Q200,32 196,42', fill=None, stroke=OL, sw=4)
    s.path('M122,22 Q150,0 190,6 Q170,20 150,28 Z', fill=s.lin([(0, '#ff6a5a'), (100, '#c0202a')]), stroke=OL, sw=4.5)
    s.path('M70,96 Q70,30 130,26 Q190,30 190,96 Z', fill=s.lin([(0, STEEL[0]), (60, STEEL[1]), (100, STEEL[2])]), stroke=OL, sw=6)
    s.path('M44,100 Q130,76 216,100 Q222,110 212,114 Q130,94 48,114 Q38,110 44,100 Z',
           fill=s.lin([(0, STEEL[1]), (100, STEEL[2])]), stroke=OL, sw=5.5)
    s.line(130, 30, 130, 88, stroke=STEEL[2], sw=5)
    s.path('M86,84 Q88,44 122,36', stroke='#ffffff', sw=6, cap='round', op=0.55)
    emit('tutorial_warden', s, (0.5, 0.5))

    s = Svg(48, 30)
    s.ellipse(24, 15, 20, 11, fill='#6a1e2a', stroke=OL, sw=4)
    s.ellipse(24, 20, 11, 5, fill='#e0566a')
    emit('tutorial_warden_mouth', s, (0.5, 0.5))


def shade():
    s = Svg(16, 256)
    s.rect(0, 0, 16, 256, fill=s.lin([(0, '#120a18', 0), (45, '#120a18', 0.55), (100, '#120a18', 1)]))
    emit('ui_tutorial_shade', s, (0.5, 0.5))


def switch(name, on):
    s = Svg(208, 104)
    track = s.lin([(0, '#7be07a'), (100, '#2f9a3a')]) if on else s.lin([(0, '#b9b2c2'), (100, '#7a7088')])
    s.rect(4, 8, 200, 88, rx=44, fill=track, stroke=OL, sw=6)
    s.rect(24, 18, 160, 14, rx=7, fill='#ffffff', op=0.3)
    if on:
        s.polyline([(46, 52), (62, 68), (90, 38)], stroke='#ffffff', sw=10)
    else:
        s.line(126, 38, 150, 66, stroke='#ffffff', sw=9)
        s.line(150, 38, 126, 66, stroke='#ffffff', sw=9)
    cx = 152 if on else 56
    s.circle(cx, 54, 38, fill=s.lin([(0, '#ffffff'), (100, '#d9dee8')]), stroke=OL, sw=5.5)
    s.ellipse(cx - 10, 40, 14, 8, fill='#ffffff', op=0.9)
    emit(name, s, (0.5, 0.5))


def build():
    warden()
    shade()
    switch('ui_switch_on', True)
    switch('ui_switch_off', False)
