"""The store's art: coin piles for the exchange packs, gem piles for the gem packs, the
free gifts' chest, the pack cards and the pack ribbon."""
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
