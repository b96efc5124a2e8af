"""Projectiles (all aimed along +x), hit effects, explosion frames, meteor, crater, lightning, pickups."""
import math, random
from common import *
from towers import bolt_pts, snowflake


def burst(s, cx, cy, n, r0, r1, col, sw, seed=1, op=1.0):
    rnd = random.Random(seed)
    for i in range(n):
        a = 2 * math.pi * i / n + rnd.uniform(-0.15, 0.15)
        rr = r1 * rnd.uniform(0.75, 1.05)
        s.line(cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * rr, cy + math.sin(a) * rr, stroke=col, sw=sw, op=op)


def projectiles():
    s = Svg(48, 12)
    s.line(6, 6, 38, 6, stroke=OL, sw=4.5)
    s.line(6, 6, 38, 6, stroke='#b07440', sw=2)
    s.poly([(36, 1.5), (47, 6), (36, 10.5), (38, 6)], fill='#e3e9f2', stroke=OL, sw=1.8)
    for dy in (-1, 1):
        s.poly([(2, 6), (6, 6 + dy * 5), (14, 6 + dy * 5), (11, 6)], fill='#e8443a', stroke=OL, sw=1.5)
    emit('proj_arrow', s)
    s = Svg(32, 32)
    s.circle(16, 16, 15, fill=s.rad([(0, '#f6d8ff', 0.9), (55, '#b060ff', 0.5), (100, '#9b4dff', 0)]))
    s.circle(16, 16, 8, fill=s.rad([(0, '#ffffff'), (60, '#e2b4ff'), (100, '#a050ff')]), stroke='#5a1aa0', sw=2)
    s.poly(star_pts(16, 16, 14, 2, 4, -90), fill='#ffffff', op=0.8)
    emit('proj_magic_orb', s)
    s = Svg(28, 28)
    s.circle(14, 15, 11, fill=s.rad([(0, '#7d8596'), (60, '#3a3f4c'), (100, '#16181e')], 35, 35, 70), stroke=OL, sw=3)
    s.ellipse(10, 10, 4, 2.6, fill='#ffffff', op=0.6, extra='transform="rotate(-35 10 10)"')
    emit('proj_cannon_shell', s)
    s = Svg(40, 16)
    s.poly([(2, 8), (10, 5), (22, 2), (39, 8), (22, 14), (10, 11)], fill=s.lin([(0, '#e8fbff'), (60, '#8fe0ff'), (100, '#3ab0e8')]), stroke=OL, sw=2.2)
    s.poly([(10, 8), (22, 4), (36, 8)], fill='#ffffff', op=0.7)
    s.line(0, 4, 8, 6, stroke='#bff0ff', sw=1.5, op=0.8)
    s.line(0, 12, 8, 10, stroke='#bff0ff', sw=1.5, op=0.8)
    emit('proj_ice_shard', s)
    s = Svg(28, 28)
    s.path('M4,14 Q4,5 14,4 Q24,4 25,14 Q25,24 15,25 Q9,25 7,21 Q2,22 4,14 Z', fill=s.rad([(0, '#f0ffa0'), (100, '#8ad020')], 40, 40, 70), stroke=OL, sw=2.5)
    s.ellipse(11, 10, 3.5, 2.2, fill='#ffffff', op=0.8)
    s.circle(19, 18, 2, fill='#ffffff', op=0.5)
    emit('proj_poison_blob', s)
    s = Svg(32, 32)
    s.circle(16, 16, 14, fill=s.rad([(0, '#ffffff', 0.9), (50, '#6ad8ff', 0.5), (100, '#4ac8ff', 0)]))
    s.poly([(16, 2), (19, 12), (30, 10), (20, 17), (26, 29), (15, 20), (5, 27), (11, 16), (2, 10), (13, 12)], fill='#ffffff', stroke='#2a8ae0', sw=1.8)
    emit('proj_spark', s)


def hits():
    # arrow: quick white-yellow impact star with dust
    s = Svg(96, 96)
    s.circle(48, 48, 30, fill=s.rad([(0, '#fff6c0', 0.8), (100, '#ffd54a', 0)]))
    burst(s, 48, 48, 8, 12, 36, '#fff3a6', 5, 2)
    burst(s, 48, 48, 8, 12, 34, '#ffffff', 2.5, 2)
    s.poly(star_pts(48, 48, 20, 7, 5), fill='#ffffff', stroke='#ffb820', sw=2.5)
    emit('fx_hit_arrow', s)
    # magic: violet burst ring with sparkles
    s = Svg(96, 96)
    s.circle(48, 48, 40, fill=s.rad([(0, '#f0d0ff', 0.9), (60, '#b060ff', 0.45), (100, '#9b4dff', 0)]))
    s.circle(48, 48, 30, stroke='#e2b4ff', sw=5, op=0.9)
    s.circle(48, 48, 30, stroke='#ffffff', sw=2)
    s.poly(star_pts(48, 48, 24, 6, 4, -90), fill='#ffffff')
    for a in range(0, 360, 60):
        x, y = 48 + math.cos(math.radians(a + 30)) * 38, 48 + math.sin(math.radians(a + 30)) * 38
        s.poly(star_pts(x, y, 6, 1.6, 4, -90), fill='#ffffff')
    emit('fx_hit_magic', s)
    # frozen: ice shards flying out and a snowflake
    s = Svg(96, 96)
    s.circle(48, 48, 38, fill=s.rad([(0, '#e8fbff', 0.9), (100, '#7ad8ff', 0)]))
    for a in range(0, 360, 45):
        with s.group('rotate(%s 48 48)' % a):
            s.poly([(48, 22), (52, 12), (48, 2), (44, 12)], fill='#bff0ff', stroke=OL, sw=2)
    snowflake(s, 48, 48, 16, '#ffffff', 3.5)
    snowflake(s, 48, 48, 16, '#3ab0e8', 1.4)
    emit('fx_hit_frozen', s)
    # poison: green splat with droplets
    s = Svg(96, 96)
    s.path(blob(48, 52, 26, 12, 0.3, 7, 1.2, 0.8), fill='#a8e82a', stroke=OL, sw=3.5)
    s.path(blob(46, 50, 14, 8, 0.2, 8, 1.2, 0.8), fill='#eaff8a', op=0.9)
    rnd = random.Random(3)
    for i in range(7):
        a = 2 * math.pi * i / 7
        r = rnd.uniform(32, 42)
        rr = rnd.uniform(3, 6)
        s.circle(48 + math.cos(a) * r * 1.1, 52 + math.sin(a) * r * 0.8, rr, fill='#c8f040', stroke=OL, sw=2)
    s.ellipse(40, 44, 6, 3.5, fill='#ffffff', op=0.7)
    emit('fx_hit_poison', s)
    # lightning: electric burst
    s = Svg(96, 96)
    s.circle(48, 48, 40, fill=s.rad([(0, '#ffffff', 0.9), (40, '#8fe0ff', 0.6), (100, '#4ac8ff', 0)]))
    for i, a in enumerate(range(0, 360, 60)):
        x1, y1 = 48 + math.cos(math.radians(a)) * 42, 48 + math.sin(math.radians(a)) * 42
        p = bolt_pts(48, 48, x1, y1, 4, 5, i + 11)
        s.polyline(p, stroke='#4ac8ff', sw=6, op=0.6)
        s.polyline(p, stroke='#ffffff', sw=2.5)
    s.circle(48, 48, 9, fill='#ffffff')
    emit('fx_hit_lightning', s)


def puff(s, cx, cy, r, c1, c2, seed, sw=4, op=None):
    s.path(blob(cx, cy, r, 9, 0.12, seed), fill=s.rad([(0, c1), (100, c2)], 40, 35, 70), stroke=OL, sw=sw, op=op)


def explosion():
    s = Svg(160, 160)
    s.circle(80, 80, 46, fill=s.rad([(0, '#ffffff', 1), (45, '#fff3a6', 0.9), (100, '#ffb820', 0)]))
    s.poly(star_pts(80, 80, 44, 18, 8, -90), fill='#fff6c0', stroke='#ffb820', sw=3)
    s.circle(80, 80, 16, fill='#ffffff')
    emit('fx_explosion_0', s)
    s = Svg(160, 160)
    s.circle(80, 80, 76, fill=s.rad([(0, '#ffd54a', 0.7), (100, '#ff6a2a', 0)]))
    for (x, y, r, sd) in ((56, 90, 28, 1), (104, 92, 28, 2), (80, 60, 32, 3), (52, 62, 22, 4), (110, 62, 22, 5), (80, 104, 26, 6)):
        puff(s, x, y, r, '#ffb03a', '#e8401e', sd)
    for (x, y, r, sd) in ((72, 78, 22, 7), (92, 74, 20, 8), (82, 92, 18, 9)):
        puff(s, x, y, r, '#ffffff', '#ffd54a', sd, sw=0)
    burst(s, 80, 80, 10, 58, 74, '#ffd54a', 4, 5)
    emit('fx_explosion_1', s)
    s = Svg(160, 160)
    for (x, y, r, sd) in ((54, 96, 26, 1), (108, 98, 24, 2), (80, 64, 30, 3), (46, 62, 18, 4), (116, 64, 20, 5), (82, 104, 22, 6)):
        puff(s, x, y, r, '#b8b0b8', '#6a6270', sd, 3.5, 0.85)
    for (x, y, r, sd) in ((72, 84, 14, 7), (94, 80, 12, 8)):
        puff(s, x, y, r, '#ffd54a', '#ff6a2a', sd, 0)
    emit('fx_explosion_2', s)
    add_set('explosion', ['fx_explosion_0', 'fx_explosion_1', 'fx_explosion_2'])
    s = Svg(64, 64)
    for (x, y, r, sd) in ((22, 38, 14, 1), (42, 38, 14, 2), (32, 24, 16, 3)):
        puff(s, x, y, r, '#ffffff', '#c8c0cc', sd, 3)
    s.ellipse(26, 20, 6, 3, fill='#ffffff', op=0.9)
    emit('fx_smoke', s)


def meteor():
    s = Svg(112, 176)
    cx, cy = 56, 128
    # flame trail rising behind the falling rock: wavy tongues, hottest near the rock
    def flame(w, h, wob, fill, op=None):
        p = [(cx - w, cy)]
        n = 6
        for i in range(1, n + 1):
            t = i / n
            p.append((cx - w * (1 - t) ** 0.8 + (wob if i % 2 else -wob) * (1 - t), cy - h * t))
        for i in range(n - 1, 0, -1):
            t = i / n
            p.append((cx + w * (1 - t) ** 0.8 + (wob if i % 2 else -wob) * (1 - t), cy - h * t))
        p.append((cx + w, cy))
        p.append((cx, cy + w * 0.9))
        s.path(smooth_closed(p), fill=fill, op=op)
    flame(40, 124, 10, s.lin([(0, '#ff6a2a', 0), (35, '#ff6a2a', 0.7), (100, '#e8401e')]))
    flame(31, 100, 8, s.lin([(0, '#ffb03a', 0), (40, '#ffb03a', 0.85), (100, '#ff8a2a')]))
    flame(21, 70, 5, s.lin([(0, '#fff3a6', 0), (50, '#fff3a6', 0.9), (100, '#ffffff')]))
    rock = blob(cx, cy, 27, 8, 0.16, 4)
    s.path(rock, fill=s.rad([(0, '#8a6a5a'), (100, '#3a2a2a')], 40, 35, 70), stroke=OL, sw=4.5)
    for (x, y, r) in ((cx - 8, cy - 6, 5), (cx + 10, cy + 6, 4), (cx - 4, cy + 12, 3)):
        s.circle(x, y, r, fill='#ff8a2a', stroke=OL, sw=2)
    s.path('M%s,%s Q%s,%s %s,%s' % (f(cx - 18), f(cy - 12), f(cx - 10), f(cy - 22), f(cx + 2), f(cy - 22)), stroke='#ffd0a0', sw=3.5, cap='round', op=0.8)
    emit('fx_meteor', s, (0.5, 48 / 176))
    s = Svg(144, 88)
    s.ellipse(72, 46, 68, 38, fill='#2a1b1b', op=0.35)
    s.path(blob(72, 46, 42, 14, 0.1, 9, 1.35, 0.72), fill=s.rad([(0, '#1a1214'), (70, '#3a2a24'), (100, '#5a4434')]), stroke=OL, sw=3.5)
    for a in range(0, 360, 40):
        x0, y0 = 72 + math.cos(math.radians(a)) * 44, 46 + math.sin(math.radians(a)) * 24
        x1, y1 = 72 + math.cos(math.radians(a + 8)) * 64, 46 + math.sin(math.radians(a + 8)) * 36
        s.polyline([(x0, y0), ((x0 + x1) / 2 + 3, (y0 + y1) / 2 - 2), (x1, y1)], stroke='#2a1b1b', sw=2.5, op=0.7)
    for (x, y, r) in ((58, 40, 3), (84, 50, 2.5), (70, 54, 2)):
        s.circle(x, y, r, fill='#ff8a2a', op=0.9)
    emit('fx_crater', s)


def lightning():
    s = Svg(48, 160)
    p = [(24, 160), (18, 132), (30, 118), (16, 88), (32, 70), (20, 40), (28, 22), (24, 0)]
    s.polyline(p, stroke='#4ac8ff', sw=16, op=0.35)
    s.polyline(p, stroke='#8fe0ff', sw=8, op=0.8)
    s.polyline(p, stroke='#ffffff', sw=3.5)
    s.polyline([(30, 118), (40, 106), (38, 96)], stroke='#8fe0ff', sw=4)
    s.polyline([(30, 118), (40, 106), (38, 96)], stroke='#ffffff', sw=1.5)
    s.polyline([(20, 40), (8, 30), (10, 18)], stroke='#8fe0ff', sw=4)
    s.polyline([(20, 40), (8, 30), (10, 18)], stroke='#ffffff', sw=1.5)
    emit('fx_lightning_bolt', s, (0.5, 0))
    s = Svg(128, 128)
    s.circle(64, 64, 56, stroke='#ffffff', sw=10, op=0.35)
    s.circle(64, 64, 56, stroke='#ffffff', sw=4)
    emit('fx_ring', s)
    # tower boost aura: a warm ring on the ground with rising chevrons
    s = Svg(160, 160)
    s.ellipse(80, 128, 70, 26, fill=s.rad([(0, '#ffb820', 0), (70, '#ffb820', 0.3), (100, '#ffd54a', 0)]))
    s.ellipse(80, 128, 62, 22, stroke='#ffe27a', sw=5, op=0.9)
    for (x, y, k) in ((40, 96, 0.8), (120, 90, 0.8), (80, 60, 1.0), (58, 30, 0.6), (104, 40, 0.6)):
        s.polyline([(x - 12 * k, y + 8 * k), (x, y - 4 * k), (x + 12 * k, y + 8 * k)], stroke=OL, sw=9 * k)
        s.polyline([(x - 12 * k, y + 8 * k), (x, y - 4 * k), (x + 12 * k, y + 8 * k)], stroke='#ffd54a', sw=5 * k)
    emit('fx_boost_aura', s, (0.5, 32 / 160))
    # status marks drawn over an enemy's head
    s = Svg(40, 40)
    s.circle(20, 20, 17, fill='#bff0ff', stroke=OL, sw=3)
    snowflake(s, 20, 20, 11, '#2a98d8', 2.5)
    emit('fx_status_frozen', s)
    s = Svg(40, 40)
    for (x, y, r) in ((14, 26, 9), (26, 18, 7), (20, 8, 5)):
        s.circle(x, y, r, fill=s.rad([(0, '#e8ffb0'), (100, '#4cc23a')], 35, 35, 70), stroke=OL, sw=2.5)
        s.circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill='#ffffff', op=0.8)
    emit('fx_status_poison', s)
    s = Svg(40, 40)
    s.poly([(24, 2), (8, 22), (18, 22), (14, 38), (32, 16), (22, 16)], fill='#ffe45a', stroke=OL, sw=3)
    emit('fx_status_shock', s)


def coin(k):
    """k is the coin's visible width factor while it spins (1 = face on)."""
    s = Svg(48, 48)
    rx = 21 * k
    if k < 0.3:
        s.rect(24 - 4, 3, 8, 42, rx=4, fill=s.lin([(0, '#ffe27a'), (100, '#c88a10')], 0, 0, 100, 0), stroke=OL, sw=3)
        return s
    s.ellipse(24 + 1.5 * (1 - k), 25, rx, 21, fill='#b8780c', stroke=OL, sw=3.5)
    s.ellipse(24, 24, rx, 21, fill=s.lin([(0, '#fff3a6'), (45, '#ffd23a'), (100, '#e89d1a')]), stroke=OL, sw=3.5)
    s.ellipse(24, 24, rx * 0.72, 15, fill='none', stroke='#c88a10', sw=2.5)
    with s.group('translate(24 24) scale(%s 1) translate(-24 -24)' % f(k)):
        s.poly(star_pts(24, 24.5, 9, 4, 5), fill='#ffe27a', stroke='#c88a10', sw=2)
        s.path('M11,16 Q16,8 26,7', stroke='#ffffff', sw=3, cap='round', op=0.85)
    return s


def pickups():
    emit('pickup_coin', coin(1.0))
    emit('pickup_coin_1', coin(0.55))
    emit('pickup_coin_2', coin(0.15))
    add_set('coin_spin', ['pickup_coin', 'pickup_coin_1', 'pickup_coin_2', 'pickup_coin_1'])
    s = Svg(44, 52)
    gem(s, 22, 26, 1.0)
    emit('pickup_gem', s)


def gem(s, cx, cy, k):
    """A blue-violet cut diamond centred at (cx, cy), about 40k wide and 46k tall."""
    top = cy - 20 * k
    mid = cy - 8 * k
    bot = cy + 24 * k
    hw = 20 * k
    crown = [(cx - hw * 0.55, top), (cx + hw * 0.55, top), (cx + hw, mid), (cx, bot), (cx - hw, mid)]
    s.poly(crown, fill='#5a6af0', stroke=OL, sw=3.5 * max(k, 0.7))
    s.poly([(cx - hw * 0.55, top), (cx + hw * 0.55, top), (cx + hw * 0.3, mid), (cx - hw * 0.3, mid)], fill='#b8c8ff')
    s.poly([(cx - hw * 0.55, top), (cx - hw * 0.3, mid), (cx - hw, mid)], fill='#8a9cff')
    s.poly([(cx + hw * 0.55, top), (cx + hw * 0.3, mid), (cx + hw, mid)], fill='#6a5af0')
    s.poly([(cx - hw, mid), (cx - hw * 0.3, mid), (cx, bot)], fill='#7a8cff')
    s.poly([(cx - hw * 0.3, mid), (cx + hw * 0.3, mid), (cx, bot)], fill='#6a7af8')
    s.poly([(cx + hw * 0.3, mid), (cx + hw, mid), (cx, bot)], fill='#4a3ad0')
    s.poly(crown, stroke=OL, sw=3.5 * max(k, 0.7))
    s.poly([(cx - hw * 0.4, top + 3 * k), (cx - hw * 0.1, top + 3 * k), (cx - hw * 0.3, mid - 2 * k)], fill='#ffffff', op=0.8)
    s.poly(star_pts(cx + hw * 0.6, top + 2 * k, 7 * k, 1.8 * k, 4, -90), fill='#ffffff')


def build():
    projectiles()
    hits()
    explosion()
    meteor()
    lightning()
    pickups()
