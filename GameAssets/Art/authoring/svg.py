"""Small helpers shared by the art authoring scripts: colours, gradients, SVG documents and
the manifest entries that go with every sprite."""
import math

PPU = 192  # world pixels per unit: the closest zoom shows 10 units over 1920 px


def rgb(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def hexc(t):
    return '#%02X%02X%02X' % tuple(max(0, min(255, round(v))) for v in t)


def shade(c, f):
    """f < 0 darkens toward a cool dark, f > 0 lightens toward white."""
    r, g, b = rgb(c)
    if f < 0:
        k = 1 + f
        # shadows lean slightly blue, which reads softer than plain black mixing
        return hexc((r * k + 20 * -f, g * k + 16 * -f, b * k + 40 * -f))
    return hexc((r + (255 - r) * f, g + (255 - g) * f, b + (255 - b) * f))


def mix(a, b, t):
    ra, rb = rgb(a), rgb(b)
    return hexc(tuple(ra[i] + (rb[i] - ra[i]) * t for i in range(3)))


class Doc:
    """One SVG document; defs get unique ids so fragments can be combined freely."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p='g'):
        self.n += 1
        return '%s%d' % (p, self.n)

    def lin(self, c1, c2, x1=0, y1=0, x2=0, y2=1, o1=1, o2=1):
        i = self.uid('lg')
        self.defs.append(
            '<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">'
            '<stop offset="0" stop-color="%s" stop-opacity="%g"/><stop offset="1" stop-color="%s" stop-opacity="%g"/>'
            '</linearGradient>' % (i, x1, y1, x2, y2, c1, o1, c2, o2))
        return 'url(#%s)' % i

    def rad(self, c1, c2, cx=0.5, cy=0.5, r=0.5, o1=1, o2=1, fx=None, fy=None):
        i = self.uid('rg')
        f = '' if fx is None else ' fx="%g" fy="%g"' % (fx, fy)
        self.defs.append(
            '<radialGradient id="%s" cx="%g" cy="%g" r="%g"%s>'
            '<stop offset="0" stop-color="%s" stop-opacity="%g"/><stop offset="1" stop-color="%s" stop-opacity="%g"/>'
            '</radialGradient>' % (i, cx, cy, r, f, c1, o1, c2, o2))
        return 'url(#%s)' % i

    def clip(self, shape):
        i = self.uid('cp')
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (i, shape))
        return 'url(#%s)' % i

    def blur(self, sd):
        i = self.uid('bl')
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%g"/></filter>' % (i, sd))
        return 'url(#%s)' % i

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def text(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>%s</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h, ''.join(self.defs), '\n'.join(self.body)))


def path_from_fn(fn, w, h, steps=96, bottom=None):
    """A closed silhouette: y = fn(x) across [0, w], closed along the bottom edge."""
    bottom = h if bottom is None else bottom
    pts = ['M0,%g' % bottom]
    for i in range(steps + 1):
        x = w * i / steps
        pts.append('L%.1f,%.1f' % (x, fn(x)))
    pts.append('L%g,%g Z' % (w, bottom))
    return ' '.join(pts)


def tile_wave(x, w, terms):
    """Sum of sines with whole periods over w: the curve joins itself at x = 0 and x = w."""
    return sum(a * math.sin(2 * math.pi * (k * x / w) + p) for a, k, p in terms)


def rrect(x, y, w, h, r, fill, extra=''):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s" %s/>' % (x, y, w, h, r, fill, extra)


def circle(cx, cy, r, fill, extra=''):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, r, fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=''):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s" %s/>' % (cx, cy, rx, ry, fill, extra)


def path(d, fill, extra=''):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append('%.1f,%.1f' % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return ' '.join(pts)


def rounded_star(cx, cy, r_out, r_in, n, fill, extra=''):
    # round joins soften the points, as the rest of the art has no sharp corners
    return ('<polygon points="%s" fill="%s" stroke="%s" stroke-width="%g" stroke-linejoin="round" %s/>'
            % (star_points(cx, cy, r_out, r_in, n), fill, fill, r_out * 0.18, extra))
