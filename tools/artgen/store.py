"""The store's art: coin piles for the exchange packs, gem piles for the gem packs, the
free gifts' chest, the pack cards and the pack ribbon, and the free page's packages: the
coin sack, the gem casket, the hourglass package, the daily gift box (shut and ready, and
spent), its glow, the no-connection cover and the countdown frame."""
from common import *
import fx
import ui


def coin_pile(name, rows):
    # Coins stacked in a heap, `rows` from the widest at the bottom to one at the top.
    s = Svg(160, 140)
    s.shadow(80, 128, 66, 10)
    coin = fx.coin(1.0)
    y = 92
    for row, n in enumerate(rows):
        width = n * 34
        for i in range(n):
            x = 80 - width / 2 + i * 34 + (row % 2) * 3
            embed(s, coin, 'translate(%s,%s) scale(0.8)' % (f(x), f(y)))
        y -= 24
    emit(name, s)


def gem_pile(name, spots):
    # A heap of gems on a small cushion; `spots` are (x, y, size) from back to front.
    s = Svg(160, 140)
    s.shadow(80, 126, 62, 10)
    s.path('M22,112 Q80,84 138,112 Q132,130 80,132 Q28,130 22,112 Z',
           fill=s.lin([(0, '#8a3cc8'), (100, '#4a1a7a')]), stroke=OL, sw=4)
    s.path('M34,110 Q80,92 126,110', stroke='#ffffff', sw=3, cap='round', op=0.3)
    for x, y, k in spots:
        fx.gem(s, x, y, k)
    emit(name, s)


def chest():
    # An open chest with light and coins: the free gifts.
    s = Svg(160, 150)
    s.shadow(80, 138, 64, 10)
    s.path('M34,58 L126,58 L116,30 Q80,14 44,30 Z', fill=s.lin([(0, '#c98a4b'), (100, '#7a4220')]), stroke=OL, sw=5)
    s.path('M30,26 Q80,0 130,26', stroke='#ffe27a', sw=10, op=0.55, cap='round')
    for x, y in ((62, 48), (84, 40), (100, 50)):
        embed(s, fx.coin(1.0), 'translate(%s,%s) scale(0.7)' % (x - 17, y - 17))
    fx.gem(s, 80, 54, 0.8)
    s.rect(24, 64, 112, 66, rx=10, fill=s.lin([(0, '#b5743a'), (100, '#6a3818')]), stroke=OL, sw=5)
    s.rect(24, 64, 112, 16, rx=6, fill='#d9a060', stroke=OL, sw=4)
    for x in (44, 116):
        s.rect(x - 6, 64, 12, 66, fill=ui.GOLD[2], stroke=OL, sw=3)
    s.rect(70, 80, 20, 24, rx=4, fill=ui.GOLD[0], stroke=OL, sw=3.5)
    s.circle(80, 90, 3.5, fill=OL)
    emit('store_chest', s)


def card():
    # A pack's card: a warm panel with a lighter face and a gold rim (sliced, 40 px corners).
    s = Svg(120, 120)
    s.rect(4, 6, 112, 110, rx=26, fill='#3a2418', op=0.45)
    s.rect(4, 4, 112, 108, rx=26, fill=s.lin([(0, '#fbe8c0'), (100, '#e2bf86')]), stroke='#7a4a10', sw=6)
    s.rect(12, 12, 96, 92, rx=20, stroke='#ffffff', sw=2.5, op=0.55)
    emit('store_card', s, border=(40, 40, 40, 40))


def ribbon():
    # The ribbon over a card's top edge (sliced sideways).
    s = Svg(120, 56)
    s.path('M4,10 L116,10 L108,28 L116,46 L4,46 L12,28 Z', fill=s.lin([(0, '#ff7a5a'), (100, '#b81a34')]), stroke=OL, sw=4)
    s.path('M16,17 H104', stroke='#ffffff', sw=3, cap='round', op=0.45)
    emit('store_ribbon', s, border=(30, 0, 30, 0))


def coin_sack():
    # A tied sack with coins spilling at its foot: the timed coin package.
    s = Svg(160, 160)
    s.shadow(80, 146, 60, 10)
    s.path('M44,70 Q28,112 40,136 Q80,152 120,136 Q132,112 116,70 Q80,58 44,70 Z',
           fill=s.lin([(0, '#d8a866'), (100, '#8a5a26')]), stroke=OL, sw=5)
    s.path('M56,62 Q80,74 104,62 L112,40 Q80,50 48,40 Z', fill='#c0904e', stroke=OL, sw=4.5)
    s.path('M52,70 Q80,80 108,70', stroke='#6a3818', sw=6, cap='round')
    s.path('M56,96 Q60,124 70,132', stroke='#ffffff', sw=4, cap='round', op=0.3)
    embed(s, fx.coin(1.0), 'translate(63,90) scale(0.95)')
    for x, y in ((18, 122), (116, 124), (34, 132)):
        embed(s, fx.coin(1.0), 'translate(%s,%s) scale(0.7)' % (x, y))
    emit('store_package_coin', s)


def gem_casket():
    # A small casket with its lid up and gems shining out: the timed gem package.
    s = Svg(160, 160)
    s.shadow(80, 146, 60, 10)
    s.path('M30,66 L130,66 L120,34 Q80,22 40,34 Z', fill=s.lin([(0, '#7a4ac8'), (100, '#3e1a72')]), stroke=OL, sw=5)
    s.path('M26,40 Q80,4 134,40', stroke='#e8c8ff', sw=12, op=0.5, cap='round')
    fx.gem(s, 62, 62, 0.9)
    fx.gem(s, 98, 62, 0.9)
    fx.gem(s, 80, 54, 1.2)
    s.rect(24, 70, 112, 64, rx=12, fill=s.lin([(0, '#8a56d8'), (100, '#40187a')]), stroke=OL, sw=5)
    s.rect(24, 70, 112, 14, rx=6, fill='#a878ee', stroke=OL, sw=4)
    s.rect(70, 86, 20, 24, rx=4, fill=ui.GOLD[0], stroke=OL, sw=3.5)
    s.circle(80, 96, 3.5, fill=OL)
    emit('store_package_gem', s)


def hourglass():
    # An hourglass over a few coins: the package that counts game time.
    s = Svg(160, 160)
    s.shadow(80, 146, 54, 10)
    for x, y in ((28, 116), (98, 118), (62, 124)):
        embed(s, fx.coin(1.0), 'translate(%s,%s) scale(0.75)' % (x, y))
    s.rect(40, 18, 80, 14, rx=6, fill=ui.GOLD[1], stroke=OL, sw=4)
    s.rect(40, 120, 80, 14, rx=6, fill=ui.GOLD[1], stroke=OL, sw=4)
    s.path('M50,32 Q50,70 78,76 Q50,82 50,120 L110,120 Q110,82 82,76 Q110,70 110,32 Z',
           fill='#dff4ff', fop=0.75, stroke=OL, sw=4.5)
    s.path('M58,44 Q62,64 80,70 Q98,64 102,44 Z', fill='#ffd35a', stroke='#b07a10', sw=2)
    s.path('M60,118 Q80,96 100,118 Z', fill='#ffd35a', stroke='#b07a10', sw=2)
    s.path('M80,72 L80,108', stroke='#ffd35a', sw=3)
    emit('store_package_timer', s)


def gift_box(name, open_lid):
    # The daily gift: a wrapped box with a bow (ready), or with its lid off and empty (spent).
    s = Svg(180, 180)
    s.shadow(90, 166, 66, 11)
    body = s.lin([(0, '#ff6a7a'), (100, '#a8163a')]) if not open_lid else s.lin([(0, '#b8a0a8'), (100, '#6a5060')])
    s.rect(34, 80, 112, 78, rx=8, fill=body, stroke=OL, sw=5)
    s.rect(80, 80, 20, 78, fill=ui.GOLD[1] if not open_lid else '#b0a070', stroke=OL, sw=3.5)
    if open_lid:
        s.path('M40,80 Q90,60 140,80', stroke='#000000', sw=6, op=0.25, cap='round')
        with s.group('rotate(-24 40 60)'):
            s.rect(22, 50, 124, 26, rx=6, fill='#8a7080', stroke=OL, sw=5)
    else:
        s.rect(26, 56, 128, 28, rx=6, fill=s.lin([(0, '#ff8a9a'), (100, '#c82a4a')]), stroke=OL, sw=5)
        s.rect(80, 56, 20, 28, fill=ui.GOLD[0], stroke=OL, sw=3.5)
        s.path('M90,56 Q56,18 50,44 Q50,60 90,56 Z', fill=ui.GOLD[0], stroke=OL, sw=4)
        s.path('M90,56 Q124,18 130,44 Q130,60 90,56 Z', fill=ui.GOLD[0], stroke=OL, sw=4)
        s.circle(90, 54, 9, fill=ui.GOLD[1], stroke=OL, sw=3.5)
        s.path('M44,96 L44,146', stroke='#ffffff', sw=5, cap='round', op=0.3)
    emit(name, s)


def glow():
    # Rays of warm light behind the daily gift; it turns and flares when the gift opens.
    s = Svg(200, 200)
    s.circle(100, 100, 96, fill=s.rad([(0, '#fff6c0'), (45, '#ffd860'), (100, '#ffb020')]), fop=0.0)
    s.circle(100, 100, 70, fill=s.rad([(0, '#fffbe0'), (60, '#ffe27a'), (100, '#ffcf40')]), fop=0.55)
    for i in range(12):
        a = i * 30
        s.path('M100,100 L94,8 L106,8 Z', fill='#fff0a0', fop=0.6, extra='transform="rotate(%d 100 100)"' % a)
    s.circle(100, 100, 40, fill='#fffbe8', fop=0.7)
    emit('store_gift_glow', s)


def no_connection():
    # The cover of a package that has no trusted time yet: a dim veil (sliced), and the cut
    # signal drawn on it.
    s = Svg(120, 120)
    s.rect(2, 2, 116, 116, rx=26, fill='#2a1c2e', fop=0.72)
    emit('store_no_connection', s, border=(40, 40, 40, 40))
    s = Svg(120, 120)
    s.path('M18,58 Q60,18 102,58', stroke='#e8e0f0', sw=10, cap='round')
    s.path('M34,76 Q60,50 86,76', stroke='#e8e0f0', sw=10, cap='round')
    s.circle(60, 94, 9, fill='#e8e0f0')
    s.line(22, 106, 98, 22, stroke='#3a0a10', sw=16)
    s.line(22, 106, 98, 22, stroke='#ff5a5a', sw=10)
    emit('store_no_signal', s)


def timer_frame():
    # The countdown's frame: a dark pill with a gold rim (sliced sideways).
    s = Svg(120, 60)
    s.rect(3, 4, 114, 54, rx=27, fill='#000000', op=0.3)
    s.rect(3, 3, 114, 52, rx=26, fill=s.lin([(0, '#4a2a5a'), (100, '#24122e')]), stroke=ui.GOLD[1], sw=4)
    s.path('M18,14 H102', stroke='#ffffff', sw=2.5, cap='round', op=0.25)
    emit('store_timer_frame', s, border=(30, 0, 30, 0))


def build():
    coin_pile('store_coin_pile_0', [2, 1])
    coin_pile('store_coin_pile_1', [3, 2, 1])
    coin_pile('store_coin_pile_2', [4, 3, 2, 1])
    gem_pile('store_gem_pile_0', [(80, 92, 1.2)])
    gem_pile('store_gem_pile_1', [(62, 94, 1.0), (98, 94, 1.0), (80, 80, 1.2)])
    gem_pile('store_gem_pile_2', [(44, 98, 0.9), (116, 98, 0.9), (62, 84, 1.1), (98, 84, 1.1), (80, 66, 1.4)])
    chest()
    card()
    ribbon()
    coin_sack()
    gem_casket()
    hourglass()
    gift_box('store_gift_active', False)
    gift_box('store_gift_passive', True)
    glow()
    no_connection()
    timer_frame()
