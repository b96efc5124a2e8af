"""Small helpers to author SVG sprites by hand-placed shapes (only features the game's rasteriser draws)."""
import math

OL = '#2a1b33'        # the shared dark outline colour
SPRITES = {}          # name -> dict(file, pivot, [border], [ppu])
SETS = {}             # set name -> [sprite names]
FILES = {}            # file -> svg text


def f(v):
    """Short number text."""
    if isinstance(v, str):
        return v
    r = round(v, 2)
    if r == int(r):
        return str(int(r))
    return ('%.2f' % r).rstrip('0').rstrip('.')


def pts(points):
    return ' '.join('%s,%s' % (f(x), f(y)) for x, y in points)


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.indent = 1

    # ---- paints -------------------------------------------------------------------------
    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            extra = '' if op == 1 else ' stop-opacity="%s"' % f(op)
            out.append('    <stop offset="%s%%" stop-color="%s"%s/>' % (f(off), col, extra))
        return '\n'.join(out)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=100):
        """Linear gradient over the shape's box, coordinates in percent."""
        self.n += 1
        gid = 'g%d' % self.n
        self.defs.append('  <linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">\n%s\n  </linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return 'url(#%s)' % gid

    def rad(self, stops, cx=50, cy=50, r=50):
        """Radial gradient over the shape's box, coordinates in percent."""
        self.n += 1
        gid = 'g%d' % self.n
        self.defs.append('  <radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">\n%s\n  </radialGradient>'
                         % (gid, f(cx), f(cy), f(r), self._stops(stops)))
        return 'url(#%s)' % gid

    def radu(self, stops, cx, cy, r):
        """Radial gradient in user space (pixels)."""
        self.n += 1
        gid = 'g%d' % self.n
        self.defs.append('  <radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">\n%s\n  </radialGradient>'
                         % (gid, f(cx), f(cy), f(r), self._stops(stops)))
        return 'url(#%s)' % gid

    def linu(self, stops, x1, y1, x2, y2):
        """Linear gradient in user space (pixels)."""
        self.n += 1
        gid = 'g%d' % self.n
        self.defs.append('  <linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">\n%s\n  </linearGradient>'
                         % (gid, f(x1), f(y1), f(x2), f(y2), self._stops(stops)))
        return 'url(#%s)' % gid

    # ---- shapes -------------------------------------------------------------------------
    def _paint(self, fill, stroke, sw, op, fop, join, cap, extra):
        a = ['fill="%s"' % (fill or 'none')]
        if fop is not None:
            a.append('fill-opacity="%s"' % f(fop))
        if stroke:
            a.append('stroke="%s" stroke-width="%s"' % (stroke, f(sw)))
            a.append('stroke-linejoin="%s"' % join)
            if cap:
                a.append('stroke-linecap="%s"' % cap)
        if op is not None:
            a.append('opacity="%s"' % f(op))
        if extra:
            a.append(extra)
        return ' '.join(a)

    def raw(self, text):
        self.body.append('  ' * self.indent + text)

    def path(self, d, fill=None, stroke=None, sw=0, op=None, fop=None, join='round', cap=None, extra=''):
        self.raw('<path d="%s" %s/>' % (d, self._paint(fill, stroke, sw, op, fop, join, cap, extra)))

    def circle(self, cx, cy, r, fill=None, stroke=None, sw=0, op=None, fop=None, extra=''):
        self.raw('<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), self._paint(fill, stroke, sw, op, fop, 'round', None, extra)))

    def ellipse(self, cx, cy, rx, ry, fill=None, stroke=None, sw=0, op=None, fop=None, extra=''):
        self.raw('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), self._paint(fill, stroke, sw, op, fop, 'round', None, extra)))

    def rect(self, x, y, w, h, rx=0, fill=None, stroke=None, sw=0, op=None, fop=None, extra=''):
        r = (' rx="%s"' % f(rx)) if rx else ''
        self.raw('<rect x="%s" y="%s" width="%s" height="%s"%s %s/>' % (f(x), f(y), f(w), f(h), r, self._paint(fill, stroke, sw, op, fop, 'round', None, extra)))

    def poly(self, points, fill=None, stroke=None, sw=0, op=None, fop=None, join='round', extra=''):
        self.raw('<polygon points="%s" %s/>' % (pts(points), self._paint(fill, stroke, sw, op, fop, join, None, extra)))

    def line(self, x1, y1, x2, y2, stroke, sw, cap='round', op=None):
        o = (' opacity="%s"' % f(op)) if op is not None else ''
        self.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="%s"%s/>'
                 % (f(x1), f(y1), f(x2), f(y2), stroke, f(sw), cap, o))

    def polyline(self, points, stroke, sw, cap='round', join='round', op=None, fill=None):
        o = (' opacity="%s"' % f(op)) if op is not None else ''
        self.raw('<polyline points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linecap="%s" stroke-linejoin="%s"%s/>'
                 % (pts(points), fill or 'none', stroke, f(sw), cap, join, o))

    def group(self, transform=None, op=None):
        return _Group(self, transform, op)

    def shadow(self, cx, cy, rx, ry, op=0.22):
        self.ellipse(cx, cy, rx, ry, fill='#000000', op=op)

    def render(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (self.w, self.h, self.w, self.h)
        parts = [head]
        if self.defs:
            parts.append(' <defs>')
            parts.extend(self.defs)
            parts.append(' </defs>')
        parts.extend(self.body)
        parts.append('</svg>')
        return '\n'.join(parts) + '\n'


class _Group:
    def __init__(self, svg, transform, op):
        self.svg, self.transform, self.op = svg, transform, op

    def __enter__(self):
        a = ''
        if self.transform:
            a += ' transform="%s"' % self.transform
        if self.op is not None:
            a += ' opacity="%s"' % f(self.op)
        self.svg.raw('<g%s>' % a)
        self.svg.indent += 1
        return self.svg

    def __exit__(self, *exc):
        self.svg.indent -= 1
        self.svg.raw('</g>')


def emit(name, svg, pivot=(0.5, 0.5), border=None, file=None, ppu=None):
    """Registers a sprite; one file per sprite unless a shared file is given."""
    file = file or (name + '.svg')
    FILES[file] = svg.render()
    e = {'file': file, 'pivot': [round(pivot[0], 3), round(pivot[1], 3)]}
    if ppu:
        e['ppu'] = ppu
    if border:
        e['border'] = list(border)
    SPRITES[name] = e


def add_set(name, frames):
    SETS[name] = list(frames)


# ---- shape helpers ---------------------------------------------------------------------------

def blob(cx, cy, r, n=9, jitter=0.18, seed=1, sx=1.0, sy=1.0):
    """A closed wobbly round path (smooth, via quadratic curves through mid points)."""
    import random
    rnd = random.Random(seed)
    p = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rnd.uniform(-jitter, jitter))
        p.append((cx + math.cos(a) * rr * sx, cy + math.sin(a) * rr * sy))
    return smooth_closed(p)


def smooth_closed(p):
    n = len(p)
    mids = [((p[i][0] + p[(i + 1) % n][0]) / 2, (p[i][1] + p[(i + 1) % n][1]) / 2) for i in range(n)]
    d = 'M%s,%s' % (f(mids[-1][0]), f(mids[-1][1]))
    for i in range(n):
        d += ' Q%s,%s %s,%s' % (f(p[i][0]), f(p[i][1]), f(mids[i][0]), f(mids[i][1]))
    return d + ' Z'


def poly_d(p, close=True):
    d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in p)
    return d + (' Z' if close else '')


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    out = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180 / n)
        r = r1 if i % 2 == 0 else r2
        out.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return out


def rrect_d(x, y, w, h, r):
    return ('M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z'
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r), f(x + w - r), f(y + h),
               f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r), f(x + r), f(y)))


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02x%02x%02x' % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def darker(c, t=0.25):
    return mix(c, '#1a0f24', t)


def lighter(c, t=0.35):
    return mix(c, '#ffffff', t)


def embed(dst, src, transform):
    """Copies another drawing into dst under a transform, renaming its paint ids."""
    import re
    dst.n += 1
    pre = 'e%d_' % dst.n
    ren = lambda t: re.sub(r'(id="|url\(#)(g\d+)', lambda m: m.group(1) + pre + m.group(2), t)
    dst.defs.extend(ren(d) for d in src.defs)
    dst.raw('<g transform="%s">' % transform)
    for line in src.body:
        dst.body.append('  ' * dst.indent + ren(line))
    dst.raw('</g>')
