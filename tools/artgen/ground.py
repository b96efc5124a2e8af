"""Ground tiles (three colour schemes) and background decorations."""
import math, random
from common import *

SCHEMES = {
    '': dict(base='#74c84a', dark='#5fb23c', light='#8bd85c', tuft='#4a9a2e', tuft2='#9fe26a',
             dirt='#d9a463', dirt_dark='#c28c4e', dirt_light='#e8bd7f', pebble='#a97744', fleck='#f3d39a',
             edge='#3f8a28', dots=['#ffffff', '#ffe35a', '#ff8fc0']),
    'autumn': dict(base='#b8b24a', dark='#a19a3c', light='#cdc65c', tuft='#8a7f2c', tuft2='#e0d06a',
                   dirt='#c98f57', dirt_dark='#ad7443', dirt_light='#dba872', pebble='#8e5f36', fleck='#eac08c',
                   edge='#7d7428', dots=['#f07a2a', '#e0452b', '#ffc23a']),
    'snow': dict(base='#eaf3fb', dark='#d5e4f2', light='#ffffff', tuft='#a9c1d8', tuft2='#ffffff',
                 dirt='#c3cedb', dirt_dark='#aab7c7', dirt_light='#dbe4ee', pebble='#8b97a8', fleck='#f4f8fc',
                 edge='#9fb6cc', dots=['#bfe6ff', '#ffffff', '#cfe0f0']),
}


def wrapped(W, H, x, y, r, fn):
    """Calls fn(x, y) for the element and its copies that wrap over tile edges."""
    xs = [x] + ([x + W] if x - r < 0 else []) + ([x - W] if x + r > W else [])
    ys = [y] + ([y + H] if y - r < 0 else []) + ([y - H] if y + r > H else [])
    for xx in xs:
        for yy in ys:
            fn(xx, yy)


def tuft(s, x, y, k, c1, c2):
    """Three curved blades rising from (x, y)."""
    for dx, h, lean, col in ((-4, 13, -5, c1), (4, 12, 6, c1), (0, 16, 1, c2)):
        bx = x + dx * k
        d = 'M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
            f(bx - 2.6 * k), f(y), f(bx + lean * 0.3 * k - 1 * k), f(y - h * 0.6 * k), f(bx + lean * k), f(y - h * k),
            f(bx + lean * 0.3 * k + 1.5 * k), f(y - h * 0.5 * k), f(bx + 2.6 * k), f(y))
        s.path(d, fill=col)


def grass_tile(name, p, seed, flowers):
    W = H = 160
    s = Svg(W, H)
    rnd = random.Random(seed)
    s.rect(0, 0, W, H, fill=p['base'])
    for i in range(7):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(18, 34)
        col = p['dark'] if i % 2 else p['light']
        sd = rnd.randint(0, 999)
        wrapped(W, H, x, y, r * 1.3, lambda xx, yy: s.path(blob(xx, yy, r, 8, 0.25, sd, 1.3, 0.8), fill=col, op=0.35))
    for i in range(10 if flowers else 8):
        x, y, k = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(0.8, 1.2)
        wrapped(W, H, x, y, 12, lambda xx, yy: tuft(s, xx, yy, k, p['tuft'], p['tuft2']))
    for i in range(14):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        wrapped(W, H, x, y, 3, lambda xx, yy: s.ellipse(xx, yy, 2.2, 1.4, fill=p['tuft'], op=0.5))
    if flowers:
        for i in range(5):
            x, y = rnd.uniform(8, W - 8), rnd.uniform(8, H - 8)
            col = p['dots'][i % len(p['dots'])]
            for a in range(5):
                ang = a * 2 * math.pi / 5
                s.circle(x + math.cos(ang) * 2.6, y + math.sin(ang) * 2.6, 2.1, fill=col)
            s.circle(x, y, 1.6, fill='#ffcf3a' if col != '#ffcf3a' else '#ff9a2a')
    emit(name, s)


def path_tile(name, p, seed):
    W = H = 160
    s = Svg(W, H)
    rnd = random.Random(seed)
    s.rect(0, 0, W, H, fill=p['dirt'])
    for i in range(8):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(16, 30)
        col = p['dirt_dark'] if i % 2 else p['dirt_light']
        sd = rnd.randint(0, 999)
        wrapped(W, H, x, y, r * 1.4, lambda xx, yy: s.path(blob(xx, yy, r, 8, 0.3, sd, 1.4, 0.7), fill=col, op=0.6))
    # cart ruts run along the path
    for rx in (46, 114):
        s.rect(rx - 5, 0, 10, H, fill=p['dirt_dark'], op=0.28)
    for i in range(12):
        x, y, r = rnd.uniform(0, W), rnd.uniform(0, H), rnd.uniform(2.5, 5.5)
        def peb(xx, yy, r=r):
            s.ellipse(xx, yy + 1, r * 1.2, r * 0.8, fill='#000000', op=0.15)
            s.ellipse(xx, yy, r * 1.2, r * 0.8, fill=p['pebble'])
            s.ellipse(xx - r * 0.3, yy - r * 0.3, r * 0.5, r * 0.3, fill=p['fleck'], op=0.7)
        wrapped(W, H, x, y, r * 1.3, peb)
    for i in range(18):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        wrapped(W, H, x, y, 2, lambda xx, yy: s.circle(xx, yy, 1.3, fill=p['fleck'], op=0.7))
    emit(name, s)


def edge_x(y):
    t = 2 * math.pi * y / 160
    return 22 + 5 * math.sin(2 * t) + 3 * math.sin(3 * t + 1.0) + 2 * math.sin(5 * t + 2.0)


def path_edge(name, p, right):
    W, H = 48, 160
    s = Svg(W, H)
    ys = [i * 4 for i in range(41)]
    g = s.group('translate(48,0) scale(-1,1)') if right else s.group()
    with g:
        line = [(edge_x(y), y) for y in ys]
        # shadow the grass throws on the dirt
        s.path(poly_d([(edge_x(y) + 5, y) for y in ys] + [(0, 160), (0, 0)]), fill='#5a3a1a', op=0.22)
        s.path(poly_d(line + [(0, 160), (0, 0)]), fill=p['base'])
        s.polyline(line, stroke=p['edge'], sw=3)
        s.polyline([(x - 4, y) for x, y in line], stroke=p['light'], sw=2, op=0.6)
        for i, y in enumerate((10, 38, 66, 92, 122, 148)):
            k = 0.9 + 0.2 * (i % 2)
            x = edge_x(y) + 1
            wrapped(1000, H, x, y, 16, lambda xx, yy: tuft(s, xx, yy + 4, k, p['tuft'], p['tuft2']))
    emit(name, s)


def deco(scheme):
    pre = 'deco_' + (scheme + '_' if scheme else '')
    p = SCHEMES[scheme]
    if scheme == 'snow':
        # snowy pine
        s = Svg(120, 180)
        s.shadow(60, 166, 44, 11)
        s.rect(52, 138, 16, 30, rx=3, fill='#8a5a33', stroke=OL, sw=4)
        for i, (y0, hw, h) in enumerate(((98, 50, 48), (64, 40, 44), (30, 29, 42))):
            d = 'M60,%s L%s,%s Q60,%s %s,%s Z' % (f(y0 - h), f(60 + hw), f(y0 + 22), f(y0 + 32), f(60 - hw), f(y0 + 22))
            s.path(d, fill=s.lin([(0, '#3f9a62'), (100, '#25704a')]), stroke=OL, sw=4.5)
            sd = 'M60,%s L%s,%s Q%s,%s %s,%s Q60,%s %s,%s Q%s,%s %s,%s Z' % (
                f(y0 - h + 2), f(60 + hw * 0.62), f(y0 + 4), f(60 + hw * 0.3), f(y0 + 12), f(60 + hw * 0.1), f(y0 + 4),
                f(y0 + 14), f(60 - hw * 0.25), f(y0 + 6), f(60 - hw * 0.45), f(y0 + 12), f(60 - hw * 0.62), f(y0 + 4))
            s.path(sd, fill='#ffffff')
        s.ellipse(48, 34, 4, 7, fill='#ffffff', op=0.6, extra='transform="rotate(25 48 34)"')
        emit(pre + 'pine', s, (0.5, 14 / 180))
        # snow rock
        s = Svg(72, 56)
        s.shadow(36, 48, 30, 7)
        s.path('M8,46 Q4,30 16,20 Q26,10 40,12 Q58,14 64,30 Q68,44 60,48 Z', fill=s.lin([(0, '#b8c2d0'), (100, '#7f8a9c')]), stroke=OL, sw=4)
        s.path('M12,28 Q18,14 34,13 Q52,12 60,26 Q50,22 40,26 Q28,20 12,28 Z', fill='#ffffff')
        emit(pre + 'rock', s, (0.5, 8 / 56))
        # snowman-free snowy bush: a mound with twigs
        s = Svg(100, 72)
        s.shadow(50, 62, 42, 8)
        s.path('M8,60 Q6,34 30,30 Q40,12 60,22 Q84,20 92,44 Q96,60 86,62 Z', fill=s.lin([(0, '#ffffff'), (100, '#cfdff0')]), stroke=OL, sw=4)
        s.polyline([(30, 32), (22, 14), (18, 8)], stroke='#6b4326', sw=3.5)
        s.polyline([(22, 16), (30, 8)], stroke='#6b4326', sw=3)
        s.polyline([(70, 24), (76, 8)], stroke='#6b4326', sw=3.5)
        s.ellipse(40, 36, 12, 4, fill='#ffffff', op=0.9)
        emit(pre + 'bush', s, (0.5, 10 / 72))
        return
    leaf = {'': ('#5fc447', '#3f9a33', '#8fe36a'), 'autumn': ('#f09a32', '#d0602a', '#ffc857')}[scheme]
    leaf2 = {'': ('#4fb040', '#33882c', '#7cd25c'), 'autumn': ('#e4572e', '#b53a24', '#ff8a55')}[scheme]
    # bush
    s = Svg(100, 80)
    s.shadow(50, 68, 44, 9)
    for (cx, cy, r, sd) in ((28, 48, 22, 3), (72, 48, 22, 4), (50, 34, 26, 5)):
        s.path(blob(cx, cy, r, 9, 0.08, sd), fill=s.lin([(0, leaf[0]), (100, leaf[1])]), stroke=OL, sw=4.5)
    for (cx, cy, r) in ((28, 48, 22), (72, 48, 22), (50, 34, 26)):
        s.ellipse(cx - r * 0.25, cy - r * 0.4, r * 0.45, r * 0.25, fill=leaf[2], op=0.8)
    if not scheme:
        for (x, y) in ((36, 56), (62, 40), (76, 56)):
            s.circle(x, y, 4, fill='#e83a4a', stroke=OL, sw=2)
            s.circle(x - 1.2, y - 1.4, 1.3, fill='#ffffff', op=0.8)
    emit(pre + 'bush', s, (0.5, 12 / 80))
    # tree
    s = Svg(160, 200)
    s.shadow(80, 184, 56, 13)
    s.path('M68,182 Q70,150 66,124 L94,124 Q90,150 92,182 Q80,188 68,182 Z', fill=s.lin([(0, '#9c6236'), (100, '#6e4124')], 0, 0, 100, 0), stroke=OL, sw=5)
    s.path('M74,176 Q76,150 73,130', fill=None, stroke='#c08050', sw=3, cap='round', op=0.7)
    for (cx, cy, r, sd, c) in ((46, 108, 36, 11, leaf2), (114, 108, 36, 12, leaf2), (80, 70, 50, 13, leaf), (50, 62, 30, 14, leaf), (110, 62, 30, 15, leaf)):
        s.path(blob(cx, cy, r, 10, 0.07, sd), fill=s.lin([(0, c[0]), (100, c[1])]), stroke=OL, sw=5)
    for (cx, cy, r) in ((80, 70, 50), (50, 62, 30), (110, 62, 30)):
        s.ellipse(cx - r * 0.2, cy - r * 0.45, r * 0.45, r * 0.22, fill=(leaf[2]), op=0.85)
    if not scheme:
        for (x, y) in ((60, 92), (104, 84), (86, 108)):
            s.circle(x, y, 5, fill='#ff4b3a', stroke=OL, sw=2.5)
            s.circle(x - 1.5, y - 1.5, 1.6, fill='#ffffff', op=0.8)
    emit(pre + 'tree', s, (0.5, 16 / 200))
    # rock
    s = Svg(72, 56)
    s.shadow(36, 48, 30, 7)
    s.path('M8,46 Q4,30 16,20 Q26,10 40,12 Q58,14 64,30 Q68,44 60,48 Z', fill=s.lin([(0, '#b9bfcc'), (100, '#7d8496')]), stroke=OL, sw=4)
    s.path('M16,24 Q26,14 40,16', fill=None, stroke='#e4e8f0', sw=3.5, cap='round', op=0.9)
    s.path('M40,30 L46,38 L44,46', fill=None, stroke=OL, sw=2.5, cap='round', op=0.6)
    if not scheme:
        s.path(blob(22, 22, 6, 7, 0.2, 3, 1.4, 0.6), fill='#7bbf4a', op=0.9)
    emit(pre + 'rock', s, (0.5, 8 / 56))
    # flowers (summer) / leaf pile (autumn)
    s = Svg(72, 60)
    s.shadow(36, 52, 28, 6, 0.15)
    if not scheme:
        for (x, y, h, col) in ((20, 30, 20, '#ff6fa8'), (38, 18, 32, '#ffe04a'), (54, 32, 18, '#ffffff'), (30, 40, 12, '#8fd0ff')):
            s.path('M%s,50 Q%s,%s %s,%s' % (f(x + 2), f(x - 2), f(y + h / 2), f(x), f(y)), stroke='#3f8a28', sw=3, cap='round')
        s.path('M24,50 Q18,42 12,44 Q16,50 24,50 Z', fill='#5fb840', stroke=OL, sw=2)
        s.path('M44,50 Q52,40 58,44 Q52,50 44,50 Z', fill='#5fb840', stroke=OL, sw=2)
        for (x, y, col) in ((20, 30, '#ff6fa8'), (38, 18, '#ffe04a'), (54, 32, '#ffffff'), (30, 40, '#8fd0ff')):
            for a in range(5):
                ang = a * 2 * math.pi / 5 - math.pi / 2
                s.circle(x + math.cos(ang) * 5, y + math.sin(ang) * 5, 4.2, fill=col, stroke=OL, sw=1.8)
            s.circle(x, y, 3.2, fill='#ffb020', stroke=OL, sw=1.5)
        emit(pre + 'flowers', s, (0.5, 8 / 60))
    else:
        rnd = random.Random(4)
        for i in range(11):
            x, y = rnd.uniform(14, 58), rnd.uniform(30, 50)
            col = ['#f09a32', '#e4572e', '#ffc23a', '#b53a24'][i % 4]
            a = rnd.uniform(0, 180)
            s.path('M-9,0 Q0,-6 9,0 Q0,6 -9,0 Z', fill=col, stroke=OL, sw=1.8, extra='transform="translate(%s %s) rotate(%s)"' % (f(x), f(y), f(a)))
        emit(pre + 'leaves', s, (0.5, 8 / 60))


def build():
    for scheme, p in SCHEMES.items():
        pre = 'ground_' + (scheme + '_' if scheme else '')
        grass_tile(pre + 'grass_a', p, 11 + len(scheme), False)
        grass_tile(pre + 'grass_b', p, 23 + len(scheme), True)
        path_tile(pre + 'path_a', p, 31 + len(scheme))
        path_tile(pre + 'path_b', p, 47 + len(scheme))
        path_edge(pre + 'path_edge_l', p, False)
        path_edge(pre + 'path_edge_r', p, True)
        deco(scheme)
    for i, scheme in enumerate(SCHEMES):
        pre = 'ground_' + (scheme + '_' if scheme else '')
        add_set('Ground/%d' % i, [pre + n for n in ('grass_a', 'grass_b', 'path_a', 'path_b', 'path_edge_l', 'path_edge_r')])
    add_set('Decorations/0', ['deco_bush', 'deco_flowers', 'deco_rock', 'deco_tree'])
    add_set('Decorations/1', ['deco_autumn_bush', 'deco_autumn_leaves', 'deco_autumn_rock', 'deco_autumn_tree'])
    add_set('Decorations/2', ['deco_snow_bush', 'deco_snow_rock', 'deco_snow_pine'])
