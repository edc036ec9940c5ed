"""Per-planet sprites: sky, parallax layers, ground textures, decorations and obstacles."""
import math
import random

from registry import emit
from svg import (Doc, PPU, circle, ellipse, mix, path, path_from_fn, rrect, shade, tile_wave)

# Five to seven colours per planet: sky top and bottom, ground, grass, green, accent, water,
# decoration; sand is derived for bunkers.
PALETTES = [
    dict(name='Meadow', sky_top='#4FB8F0', sky_bottom='#D4F1FF', ground='#9A6440', grass='#62B843',
         green='#A4EA5C', accent='#FF7E57', water='#3AA6F2', deco='#2F9E5B', sand='#F1D48A',
         tree='round', pine='pine', far='mountains', mid='hills', near='treeline', cloud='#FFFFFF'),
    dict(name='Canyon', sky_top='#FF8A6A', sky_bottom='#FFE3A8', ground='#C46E3A', grass='#A9B84A',
         green='#CDF065', accent='#D9453A', water='#25C2C6', deco='#7FA33A', sand='#F7C978',
         tree='acacia', pine='cactus', far='mesas', mid='dunes', near='cacti', cloud='#FFF4E4'),
    dict(name='Frost', sky_top='#5B6FD6', sky_bottom='#DCE8FF', ground='#7A90BE', grass='#E9F2FF',
         green='#86EDB0', accent='#FF6F91', water='#44BDF5', deco='#2F6C8E', sand='#D3E1F2',
         tree='snowy', pine='snowpine', far='stars', mid='peaks', near='pines', cloud='#FFFFFF'),
    dict(name='Nebula', sky_top='#150B38', sky_bottom='#5C2C8C', ground='#48306F', grass='#8A63E0',
         green='#66FFAE', accent='#FFD04A', water='#36DAFF', deco='#C87BFF', sand='#E7B5F2',
         tree='mushroom', pine='crystal', far='nebula', mid='spires', near='crystals', cloud='#F2C8FF'),
]


def rng(n, salt):
    return random.Random(n * 1000 + salt)


def wrapped(w, x, draw):
    """Draws a shape at x and, near an edge, again one tile over so textures tile seamlessly."""
    out = [draw(x)]
    if x < 80:
        out.append(draw(x + w))
    if x > w - 80:
        out.append(draw(x - w))
    return ''.join(out)


# --- sky and parallax -------------------------------------------------------------------

def sky(n, p):
    d = Doc(540, 960)
    d.add(rrect(0, 0, 540, 960, 0, d.lin(p['sky_top'], p['sky_bottom'])))
    if n == 0:
        d.add(circle(420, 170, 150, d.rad('#FFFDE8', '#FFFDE8', o1=0.55, o2=0)), circle(420, 170, 48, '#FFF8D6'))
    elif n == 1:
        d.add(circle(160, 640, 260, d.rad('#FFF3C4', '#FFE3A8', o1=0.8, o2=0)), circle(160, 640, 90, '#FFF1C2'))
    elif n == 2:
        for i, c in enumerate(('#8CF5D0', '#B59CFF')):
            fn = lambda x, i=i: 220 + i * 70 + 40 * math.sin(x / 90 + i)
            d.add(path(path_from_fn(fn, 540, 960, bottom=330 + i * 70), c, 'opacity="0.22" filter="%s"' % d.blur(18)))
    else:
        r = rng(n, 1)
        for _ in range(70):
            d.add(circle(r.uniform(0, 540), r.uniform(0, 700), r.uniform(1, 3.2), '#FFFFFF',
                         'opacity="%.2f"' % r.uniform(0.3, 0.9)))
        d.add(circle(400, 210, 70, d.lin('#FFB36B', '#E0528A')), circle(380, 190, 70, p['sky_top'], 'opacity="0.35"'))
    emit('planets/planet_%d' % n, 'planet_%d_sky' % n, d, ppu=96)


def silhouette(d, kind, w, h, color, seed):
    r = random.Random(seed)
    top = d.lin(shade(color, 0.12), color)
    if kind in ('mountains', 'peaks'):
        fn = lambda x: 150 + tile_wave(x, w, [(60, 3, 0.3), (30, 7, 1.1), (14, 13, 2.0)])
        d.add(path(path_from_fn(fn, w, h, 256), top))
        if kind == 'peaks':
            clip = d.clip(path(path_from_fn(fn, w, h, 256), '#000'))
            d.add('<g clip-path="%s">%s</g>' % (clip, path(path_from_fn(lambda x: 128 + 8 * math.sin(x / 13), w, 0, 256, bottom=0), '#F4F8FF')))
    elif kind in ('hills', 'dunes'):
        fn = lambda x: 210 + tile_wave(x, w, [(40, 2, 0.0), (22, 5, 1.7), (8, 11, 0.4)])
        d.add(path(path_from_fn(fn, w, h, 200), top))
    elif kind == 'mesas':
        def fn(x):
            # flat-topped buttes: a squashed wave with steep, softened sides
            v = tile_wave(x, w, [(1, 3, 0.5), (0.6, 5, 2.1)])
            return 205 - 45 * math.tanh(5 * (v - 0.3)) + 6 * math.sin(2 * math.pi * x / w * 9)
        d.add(path(path_from_fn(fn, w, h, 512), top))
    elif kind in ('treeline', 'cacti', 'pines', 'crystals'):
        base = lambda x: 260 + tile_wave(x, w, [(18, 2, 0.7), (9, 5, 0.1)])
        d.add(path(path_from_fn(base, w, h, 200), top))
        x = 0
        while x < w:
            b = base(x)
            s = r.uniform(0.7, 1.3)
            if kind == 'treeline':
                shape = lambda xx, b=b, s=s: circle(xx, b - 28 * s, 40 * s, color) + circle(xx + 26 * s, b - 12 * s, 28 * s, color)
                step = r.uniform(45, 70)
            elif kind == 'pines':
                shape = lambda xx, b=b, s=s: path('M%g,%g L%g,%g L%g,%g Z' % (xx - 26 * s, b + 8, xx, b - 110 * s, xx + 26 * s, b + 8), color,
                                                  'stroke="%s" stroke-width="6" stroke-linejoin="round"' % color)
                step = r.uniform(34, 60)
            elif kind == 'cacti':
                shape = lambda xx, b=b, s=s: (rrect(xx - 9 * s, b - 90 * s, 18 * s, 100 * s, 9 * s, color)
                                              + rrect(xx - 30 * s, b - 62 * s, 12 * s, 36 * s, 6 * s, color)
                                              + rrect(xx + 18 * s, b - 72 * s, 12 * s, 40 * s, 6 * s, color)
                                              + rrect(xx - 30 * s, b - 34 * s, 30 * s, 11 * s, 5 * s, color)
                                              + rrect(xx, b - 40 * s, 30 * s, 11 * s, 5 * s, color))
                step = r.uniform(110, 190)
            else:
                shape = lambda xx, b=b, s=s: path('M%g,%g L%g,%g L%g,%g Z M%g,%g L%g,%g L%g,%g Z' % (
                    xx - 16 * s, b + 6, xx - 4 * s, b - 120 * s, xx + 14 * s, b + 6,
                    xx + 4 * s, b + 6, xx + 26 * s, b - 70 * s, xx + 36 * s, b + 6), color,
                    'stroke="%s" stroke-width="6" stroke-linejoin="round"' % color)
                step = r.uniform(70, 130)
            d.add(wrapped(w, x, shape))
            x += step
    elif kind == 'spires':
        fn = lambda x: 200 + tile_wave(x, w, [(30, 2, 0.2), (10, 7, 1.0)])
        d.add(path(path_from_fn(fn, w, h, 200), top))
        x = 20
        while x < w:
            b, s = fn(x), r.uniform(0.6, 1.4)
            d.add(wrapped(w, x, lambda xx, b=b, s=s: path(
                'M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z' % (xx - 30 * s, b + 10, xx - 10 * s, b - 80 * s, xx, b - 170 * s,
                                                          xx + 10 * s, b - 80 * s, xx + 30 * s, b + 10), color)))
            x += r.uniform(90, 170)
    elif kind in ('stars', 'nebula'):
        if kind == 'nebula':
            # kept well inside the strip so the blur never meets its top or bottom edge
            for cx, cy, rr, c in ((200, 200, 150, '#FF6FD8'), (620, 210, 180, '#6F8BFF'), (900, 190, 130, '#9B5CFF')):
                d.add(wrapped(w, cx, lambda xx, cy=cy, rr=rr, c=c: ellipse(xx, cy, rr * 1.4, rr * 0.4, c, 'opacity="0.3" filter="%s"' % d.blur(28))))
        for _ in range(110 if kind == 'nebula' else 70):
            x, y, rad = r.uniform(0, w), r.uniform(0, h), r.uniform(1.2, 3.6)
            d.add(wrapped(w, x, lambda xx, y=y, rad=rad: circle(xx, y, rad, '#FFFFFF', 'opacity="%.2f"' % r.uniform(0.35, 1))))
        for _ in range(6):
            x, y = r.uniform(0, w), r.uniform(0, h * 0.8)
            d.add(wrapped(w, x, lambda xx, y=y: path('M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z' % (
                xx, y - 10, xx + 2, y - 2, xx + 10, y, xx + 2, y + 2, xx, y + 10, xx - 2, y + 2, xx - 10, y, xx - 2, y - 2, xx, y - 10), '#FFFFFF')))


def parallax(n, p):
    w, h = 1024, 384
    for i, (layer, k) in enumerate((('far', 0.28), ('mid', 0.5), ('near', 0.72))):
        d = Doc(w, h)
        color = mix(p['sky_bottom'], p['deco'] if layer != 'far' else p['ground'], k)
        if n == 3:
            color = mix(p['sky_bottom'], '#2A1650', k)
        silhouette(d, p[layer], w, h, color, n * 10 + i)
        emit('planets/planet_%d' % n, 'planet_%d_parallax_%s' % (n, layer), d, pivot=(0.5, 0), ppu=64, wrap='repeat')


# --- ground textures --------------------------------------------------------------------

def speckles(d, w, h, r, count, colors, size):
    for _ in range(count):
        x, y = r.uniform(0, w), r.uniform(0, h)
        c = r.choice(colors)
        rx, ry = r.uniform(*size), r.uniform(*size) * 0.7
        for dy in (0, -h, h):
            if 0 <= y + dy + ry * 2 and y + dy - ry * 2 <= h:
                d.add(wrapped(w, x, lambda xx, yy=y + dy, c=c, rx=rx, ry=ry: ellipse(xx, yy, rx, ry, c)))


def ground_textures(n, p):
    folder = 'planets/planet_%d' % n
    r = rng(n, 2)
    g = p['ground']
    # Grass fringe: the top lip of a band, a bumpy lighter edge over a band of soil.
    d = Doc(384, 96)
    d.add(rrect(0, 46, 384, 50, 0, d.lin(shade(g, 0.05), g)))
    lower = lambda x: 62 + tile_wave(x, 384, [(6, 4, 0.3), (4, 9, 1.2)])
    upper = lambda x: 14 + tile_wave(x, 384, [(3, 12, 0.0), (2.5, 20, 1.0)])
    fringe = 'M0,%g ' % upper(0) + ' '.join('L%.1f,%.1f' % (384 * i / 192, upper(384 * i / 192)) for i in range(193))
    fringe += ' ' + ' '.join('L%.1f,%.1f' % (384 * i / 192, lower(384 * i / 192)) for i in range(192, -1, -1)) + ' Z'
    d.add(path(fringe, d.lin(shade(p['grass'], 0.18), shade(p['grass'], -0.12))))
    top = 'M0,%g ' % upper(0) + ' '.join('L%.1f,%.1f' % (384 * i / 192, upper(384 * i / 192)) for i in range(193))
    d.add('<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round" opacity="0.7"/>' % (top, shade(p['grass'], 0.45)))
    emit(folder, 'planet_%d_ground_top' % n, d, pivot=(0.5, 0), wrap='repeat')

    d = Doc(384, 384)
    d.add(rrect(0, 0, 384, 384, 0, d.lin(g, shade(g, -0.18))))
    for k, y0 in enumerate((110, 250)):
        fn = lambda x, y0=y0, k=k: y0 + tile_wave(x, 384, [(12, 2, k), (5, 5, k * 2)])
        d.add(path(path_from_fn(fn, 384, 384, 128, bottom=y0 + 40), shade(g, -0.1 - 0.05 * k), 'opacity="0.8"'))
    speckles(d, 384, 384, r, 26, [shade(g, 0.15), shade(g, -0.22)], (5, 13))
    emit(folder, 'planet_%d_ground' % n, d, pivot=(0.5, 0), wrap='repeat')

    d = Doc(256, 256)
    deep = shade(g, -0.3)
    d.add(rrect(0, 0, 256, 256, 0, deep))
    speckles(d, 256, 256, r, 14, [shade(deep, 0.08), shade(deep, -0.12)], (6, 16))
    emit(folder, 'planet_%d_ground_deep' % n, d, pivot=(0.5, 0), wrap='repeat')

    d = Doc(384, 192)
    d.add(rrect(0, 0, 384, 192, 0, p['sand']))
    speckles(d, 384, 192, r, 60, [shade(p['sand'], -0.12), shade(p['sand'], 0.3)], (1.5, 3.5))
    emit(folder, 'planet_%d_sand' % n, d, wrap='repeat')

    # Putting surface: mowed stripes along the green, the brightest grass of the planet.
    d = Doc(384, 192)
    for i in range(4):
        d.add(rrect(i * 96, 0, 96, 192, 0, p['green'] if i % 2 == 0 else shade(p['green'], 0.16)))
    speckles(d, 384, 192, r, 40, [shade(p['green'], -0.07)], (1.5, 3))
    emit(folder, 'planet_%d_green' % n, d, wrap='repeat')

    # Fairway (hills): the grass colour with soft 45 degree mowing bands.
    d = Doc(384, 192)
    d.add(rrect(0, 0, 384, 192, 0, p['grass']))
    for i in range(-2, 5):
        x = i * 96
        d.add(path('M%g,0 L%g,0 L%g,192 L%g,192 Z' % (x, x + 48, x + 48 + 192, x + 192), shade(p['grass'], 0.07)))
    speckles(d, 384, 192, r, 30, [shade(p['grass'], -0.1), shade(p['grass'], 0.15)], (1.5, 3.5))
    emit(folder, 'planet_%d_fairway' % n, d, wrap='repeat')

    # Water: one row is sampled at a time and the row scrolls, so the highlights twinkle.
    d = Doc(256, 256)
    d.add(rrect(0, 0, 256, 256, 0, p['water']))
    for _ in range(10):
        x, y = r.uniform(0, 256), r.uniform(0, 256)
        for dy in (0, -256, 256):
            d.add(wrapped(256, x, lambda xx, yy=y + dy: ellipse(xx, yy, 60, 34, shade(p['water'], -0.08), 'opacity="0.6"')))
    for _ in range(24):
        x, y, l = r.uniform(0, 256), r.uniform(0, 256), r.uniform(10, 26)
        for dy in (0, -256, 256):
            d.add(wrapped(256, x, lambda xx, yy=y + dy, l=l: rrect(xx - l / 2, yy - 3, l, 6, 3, shade(p['water'], 0.55), 'opacity="0.85"')))
    emit(folder, 'planet_%d_water' % n, d, wrap='repeat')


# --- decorations and obstacles ----------------------------------------------------------

def tree(n, p):
    st = p['tree']
    d = Doc(320, 480)
    trunk = shade(p['ground'], -0.2) if n != 3 else mix(p['deco'], '#FFFFFF', 0.5)
    leaf = p['deco']
    if st == 'mushroom':
        d.add(path('M140,480 C135,380 150,300 148,250 L172,250 C170,300 185,380 180,480 Z', d.lin(shade(trunk, 0.2), shade(trunk, -0.2), 0, 0, 1, 0)))
        d.add(path('M20,270 C20,120 300,120 300,270 C250,290 70,290 20,270 Z', d.lin(shade(p['accent'], 0.1), shade(p['accent'], -0.25))))
        for cx, cy, rr in ((90, 210, 18), (160, 175, 22), (230, 215, 16), (200, 250, 10)):
            d.add(circle(cx, cy, rr, '#FFFFFF', 'opacity="0.85"'))
    elif st == 'acacia':
        d.add(path('M150,480 C150,380 140,330 110,260 L126,254 C156,310 162,330 165,360 C175,320 190,290 215,250 L230,258 C200,310 178,380 178,480 Z', trunk))
        for cx, cy, rx, ry in ((90, 250, 80, 36), (230, 240, 80, 34), (160, 215, 120, 44)):
            d.add(ellipse(cx, cy + 8, rx, ry, shade(leaf, -0.25)), ellipse(cx, cy, rx, ry, d.lin(shade(leaf, 0.15), leaf)))
    else:
        d.add(rrect(138, 300, 44, 180, 18, d.lin(shade(trunk, 0.15), shade(trunk, -0.15), 0, 0, 1, 0)))
        blobs = ((160, 160, 120), (85, 240, 82), (235, 240, 82), (160, 255, 90))
        for cx, cy, rr in blobs:
            d.add(circle(cx + 10, cy + 10, rr, shade(leaf, -0.25)))
        for cx, cy, rr in blobs:
            d.add(circle(cx, cy, rr, d.lin(shade(leaf, 0.18), leaf)))
        d.add(circle(120, 120, 30, shade(leaf, 0.35), 'opacity="0.55"'))
        if st == 'snowy':
            d.add(path('M60,130 C80,40 240,40 262,130 C230,110 210,140 180,112 C150,140 120,100 95,135 C80,120 70,128 60,130 Z', '#FFFFFF'))
    emit('planets/planet_%d' % n, 'planet_%d_tree' % n, d, pivot=(0.5, 0))


def pine(n, p):
    st = p['pine']
    d = Doc(240, 500)
    leaf = p['deco']
    if st == 'cactus':
        c = shade(p['deco'], 0.05)
        g = d.lin(shade(c, 0.15), shade(c, -0.2), 0, 0, 1, 0)
        d.add(rrect(92, 90, 56, 410, 28, g), rrect(30, 200, 36, 130, 18, g), rrect(174, 150, 36, 140, 18, g),
              rrect(30, 300, 90, 34, 17, g), rrect(120, 262, 90, 34, 17, g))
        for x in (108, 120, 132):
            d.add(rrect(x - 2, 110, 4, 380, 2, shade(c, -0.25), 'opacity="0.5"'))
        d.add(circle(120, 94, 14, p['accent']))
    elif st == 'crystal':
        for x, top, wd, k in ((70, 170, 60, 0.1), (170, 210, 56, 0.0), (120, 40, 80, 0.2)):
            d.add(path('M%g,500 L%g,%g L%g,%g L%g,500 Z' % (x - wd / 2, x - wd / 2, top + 60, x, top, x + wd / 2), d.lin(shade(leaf, 0.45), shade(leaf, -0.1)),
                       'stroke="%s" stroke-width="6" stroke-linejoin="round"' % shade(leaf, -0.1)))
            d.add(path('M%g,500 L%g,%g L%g,%g L%g,500 Z' % (x, x, top, x + wd / 2, top + 60, x + wd / 2), shade(leaf, -0.28), 'opacity="0.6"'))
    else:
        d.add(rrect(104, 380, 32, 120, 12, shade(p['ground'], -0.25)))
        for i, (y, wd) in enumerate(((330, 110), (235, 90), (140, 70))):
            tri = 'M%g,%g L120,%g L%g,%g Z' % (120 - wd, y + 70, y - 110, 120 + wd, y + 70)
            d.add(path(tri, d.lin(shade(leaf, 0.12), shade(leaf, -0.1)), 'stroke="%s" stroke-width="18" stroke-linejoin="round"' % shade(leaf, -0.1)))
            d.add(path('M120,%g L%g,%g L120,%g Z' % (y - 110, 120 + wd, y + 70, y + 70), shade(leaf, -0.3), 'opacity="0.45"'))
            if st == 'snowpine':
                d.add(path('M%g,%g L120,%g L%g,%g Q120,%g %g,%g Z' % (120 - wd * 0.45, y - 30, y - 116, 120 + wd * 0.45, y - 30, y - 10, 120 - wd * 0.45, y - 30), '#FFFFFF',
                           'stroke="#FFFFFF" stroke-width="10" stroke-linejoin="round"'))
    emit('planets/planet_%d' % n, 'planet_%d_pine' % n, d, pivot=(0.5, 0))


def windows(d, x0, y0, cols, rows, w, h, gx, gy, lit, dark, r):
    for j in range(rows):
        for i in range(cols):
            c = lit if r.random() < 0.45 else dark
            d.add(rrect(x0 + i * (w + gx), y0 + j * (h + gy), w, h, 6, c))


def house(n, p, k):
    r = rng(n, 10 + k)
    d = Doc(560, 520)
    wall = mix(p['accent'], '#FFF6E8', 0.78) if k == 0 else mix(p['deco'], '#FFFFFF', 0.75)
    roof = p['accent'] if k == 0 else shade(p['deco'], -0.1)
    lit = '#FFE9A6' if n == 3 else mix(p['sky_bottom'], '#FFFFFF', 0.4)
    x0, x1, top = 80, 480, 250
    d.add(rrect(x0, top, x1 - x0, 520 - top, 16, d.lin(wall, shade(wall, -0.06))))
    d.add(rrect(x1 - 90, top, 90, 520 - top, 16, shade(wall, -0.15)))
    if n == 3:
        d.add(path('M60,%g C60,60 500,60 500,%g Z' % (top + 10, top + 10), d.lin(shade(roof, 0.15), shade(roof, -0.15))))
    elif k == 0:
        d.add(rrect(360, 90, 50, 110, 8, shade(roof, -0.3)))
        d.add(path('M40,%g L280,70 L520,%g Z' % (top + 20, top + 20), d.lin(shade(roof, 0.12), shade(roof, -0.12)),
                   'stroke="%s" stroke-width="24" stroke-linejoin="round"' % shade(roof, -0.12)))
    else:
        d.add(path('M50,%g L120,140 L440,140 L510,%g Z' % (top + 16, top + 16), d.lin(shade(roof, 0.12), shade(roof, -0.12)),
                   'stroke="%s" stroke-width="20" stroke-linejoin="round"' % shade(roof, -0.12)))
    if n == 2:
        d.add(rrect(40, top - 10, 480, 30, 15, '#FFFFFF'))
    d.add(rrect(240, 380, 80, 140, 30, shade(roof, -0.25)), circle(300, 455, 6, '#FFD66B'))
    for wx in ((120, 360) if k == 0 else (120, 200, 360)):
        d.add(rrect(wx, 300, 66, 66, 14, shade(wall, -0.35)), rrect(wx + 6, 306, 54, 54, 10, lit))
        d.add(rrect(wx + 31, 306, 4, 54, 2, shade(wall, -0.35)))
    emit('planets/planet_%d' % n, 'planet_%d_house_%d' % (n, k), d, pivot=(0.5, 0))


def building(n, p, name, w, h, floors, cols):
    r = rng(n, len(name))
    d = Doc(w, h)
    body = mix(p['deco'], p['sky_bottom'], 0.45) if name == 'highrise' else mix(p['accent'], '#F4E6D8', 0.6)
    lit = '#FFE08A' if n == 3 else mix(p['sky_bottom'], '#FFFFFF', 0.5)
    dark = shade(body, -0.35)
    top = 90 if name == 'highrise' else 40
    d.add(rrect(20, top, w - 40, h - top, 18, d.lin(shade(body, 0.08), shade(body, -0.08))))
    d.add(rrect(w - 20 - (w - 40) * 0.28, top, (w - 40) * 0.28, h - top, 18, shade(body, -0.16)))
    gx = 18
    ww = (w - 80 - gx * (cols - 1)) / cols
    fh = (h - top - 160) / floors
    windows(d, 40, top + 40, cols, floors, ww, fh * 0.62, gx, fh * 0.38, lit, dark, r)
    d.add(rrect(w / 2 - 50, h - 110, 100, 110, 24, shade(body, -0.4)))
    if name == 'highrise':
        d.add(rrect(w / 2 - 6, 0, 12, top + 10, 6, shade(body, -0.3)), circle(w / 2, 12, 12, p['accent']))
        d.add(rrect(10, top, w - 20, 30, 15, shade(body, -0.25)))
    else:
        d.add(rrect(10, top - 10, w - 20, 30, 15, shade(body, -0.3)))
        d.add(rrect(60, top - 40, 70, 40, 10, shade(body, -0.2)))
    emit('planets/planet_%d' % n, 'planet_%d_%s' % (n, name), d, pivot=(0.5, 0))


def rock(n, p, k):
    d = Doc(*((280, 200) if k == 0 else (200, 150)))
    base = mix(p['ground'], '#8A8FA0', 0.5) if n != 3 else mix(p['ground'], p['deco'], 0.4)
    w, h = d.w, d.h
    shape = ('M20,%g C10,%g 40,%g %g,%g C%g,10 %g,20 %g,%g C%g,%g %g,%g %g,%g Z' %
             (h, h * 0.6, h * 0.3, w * 0.35, h * 0.22, w * 0.55, w * 0.8, w * 0.88, h * 0.45, w, h * 0.6, w - 8, h, w * 0.5, h))
    d.add(path(shape, d.lin(shade(base, 0.15), shade(base, -0.12))))
    cl = d.clip(path(shape, '#000'))
    d.add('<g clip-path="%s">%s%s</g>' % (cl, ellipse(w * 0.95, h * 0.9, w * 0.4, h * 0.7, shade(base, -0.25)),
                                           ellipse(w * 0.35, h * 0.35, w * 0.14, h * 0.08, shade(base, 0.35), 'opacity="0.7"')))
    emit('planets/planet_%d' % n, 'planet_%d_rock_%d' % (n, k), d, pivot=(0.5, 0))


def island(n, p, name, w, h):
    d = Doc(w, h)
    surf = 90 * h / 420
    rockc = p['ground']
    under = 'M10,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z' % (
        surf, w * 0.2, h * 0.55, w * 0.38, h * 0.95, w * 0.5, h - 6, w * 0.62, h * 0.95, w * 0.8, h * 0.55, w - 10, surf)
    d.add(path(under, d.lin(shade(rockc, 0.05), shade(rockc, -0.3))))
    d.add(path('M%g,%g C%g,%g %g,%g %g,%g Z' % (w * 0.5, surf, w * 0.75, h * 0.6, w * 0.62, h * 0.9, w * 0.5, h - 6), shade(rockc, -0.35), 'opacity="0.5"'))
    d.add(rrect(0, surf - 34 * h / 420, w, 60 * h / 420, 30 * h / 420, d.lin(shade(p['grass'], 0.2), shade(p['grass'], -0.1))))
    for cx in (w * 0.15, w * 0.42, w * 0.7, w * 0.88):
        d.add(ellipse(cx, surf + 22 * h / 420, 26 * w / 640, 14 * h / 420, shade(p['grass'], -0.1)))
    emit('planets/planet_%d' % n, 'planet_%d_%s' % (n, name), d, pivot=(0.5, 1 - surf / h))


def clouds(n, p):
    sizes = ((480, 220), (640, 260), (360, 180))
    for k, (w, h) in enumerate(sizes):
        r = rng(n, 20 + k)
        d = Doc(w, h)
        c = p['cloud']
        under = mix(c, p['sky_top'], 0.3)
        blobs = []
        x = 70
        while x < w - 60:
            blobs.append((x, h * 0.58 - r.uniform(0, h * 0.12), r.uniform(h * 0.2, h * 0.3)))
            x += r.uniform(55, 95)
        base = rrect(30, h - 110, w - 60, 80, 40, under)
        d.add(base)
        for cx, cy, rr in blobs:
            d.add(circle(cx, cy + 12, rr, under))
        d.add(rrect(30, h - 122, w - 60, 80, 40, c))
        for cx, cy, rr in blobs:
            d.add(circle(cx, cy, rr, c))
        emit('planets/planet_%d' % n, 'planet_%d_cloud_%d' % (n, k), d)


def small_decorations(n, p):
    folder = 'planets/planet_%d' % n
    d = Doc(96, 64)
    g = d.lin(shade(p['grass'], 0.15), shade(p['grass'], -0.15))
    d.add(path('M12,64 Q20,20 30,8 Q34,40 40,64 Z M34,64 Q44,10 50,0 Q58,30 60,64 Z M56,64 Q70,24 86,14 Q76,44 78,64 Z', g))
    emit(folder, 'planet_%d_tuft' % n, d, pivot=(0.5, 0))
    d = Doc(160, 100)
    s = mix(p['ground'], '#B9A79A', 0.35)
    d.add(rrect(10, 20, 80, 44, 14, shade(s, -0.1)), rrect(70, 50, 80, 44, 14, s), rrect(30, 60, 50, 34, 12, shade(s, 0.12)))
    emit(folder, 'planet_%d_brick' % n, d)
    d = Doc(240, 160)
    m = '#8A94A6' if n != 3 else '#7E6BB0'
    d.add(rrect(10, 40, 220, 80, 40, d.lin(shade(m, 0.2), shade(m, -0.25))), rrect(190, 24, 44, 112, 18, shade(m, -0.1)))
    d.add(ellipse(40, 80, 22, 30, shade(m, -0.5)))
    emit(folder, 'planet_%d_sewer' % n, d)
    d = Doc(220, 900)
    stripe = p['accent']
    body = 'M60,900 L80,200 L140,200 L160,900 Z'
    d.add(path(body, d.lin('#FFFFFF', '#DDE3EE', 0, 0, 1, 0)))
    cl = d.clip(path(body, '#000'))
    d.add('<g clip-path="%s">%s</g>' % (cl, ''.join(rrect(0, y, 220, 90, 0, stripe) for y in (300, 500, 700))))
    d.add(path('M110,200 L160,200 L160,900 L110,900 Z', '#000000', 'opacity="0.12" clip-path="%s"' % cl))
    d.add(rrect(50, 180, 120, 30, 12, shade(stripe, -0.2)), rrect(72, 90, 76, 96, 20, '#FFF3B0'),
          path('M60,100 Q110,20 160,100 Z', shade(stripe, -0.15)), circle(110, 138, 70, '#FFF3B0', 'opacity="0.25"'))
    emit(folder, 'planet_%d_tower' % n, d, pivot=(0.5, 0))


def preview(n, p):
    d = Doc(512, 512)
    d.add(circle(256, 256, 250, d.rad(p['sky_bottom'], p['sky_bottom'], r=0.5, o1=0.75, o2=0)))
    d.add(circle(256, 256, 205, d.lin(shade(p['ground'], 0.1), shade(p['ground'], -0.3))))
    d.add('<circle cx="256" cy="256" r="198" fill="none" stroke="%s" stroke-width="22"/>' % p['grass'])
    d.add('<path d="M120,410 A198,198 0 0 0 250,454" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round"/>' % p['water'])
    d.add('<path d="M150,88 A198,198 0 0 1 225,60" fill="none" stroke="%s" stroke-width="24" stroke-linecap="round"/>' % p['green'])
    d.add('<path d="M420,150 A198,198 0 0 1 450,230" fill="none" stroke="%s" stroke-width="22" stroke-linecap="round"/>' % p['sand'])
    d.add(circle(200, 200, 40, shade(p['ground'], 0.15), 'opacity="0.5"'), circle(320, 330, 60, shade(p['ground'], -0.15), 'opacity="0.5"'))
    for a in (-60, -20, 30, 150, 200):
        rad = math.radians(a)
        x, y = 256 + 214 * math.cos(rad), 256 + 214 * math.sin(rad)
        d.add('<g transform="translate(%g,%g) rotate(%g)">%s%s</g>' % (x, y, a + 90, rrect(-3, -4, 6, 16, 3, shade(p['ground'], -0.3)), circle(0, -14, 14, p['deco'])))
    d.add('<g transform="translate(262,46)">%s%s</g>' % (rrect(-2, -60, 5, 62, 2, '#FFFFFF'), path('M3,-60 L40,-48 L3,-36 Z', '#FF4D5E')))
    d.add(circle(256, 256, 205, d.rad('#FFFFFF', '#FFFFFF', cx=0.3, cy=0.25, r=0.6, o1=0.25, o2=0)))
    emit('planets/planet_%d' % n, 'planet_%d_preview' % n, d, space='ui', ppu=1)


def all_planets():
    for n, p in enumerate(PALETTES):
        sky(n, p)
        parallax(n, p)
        ground_textures(n, p)
        tree(n, p)
        pine(n, p)
        house(n, p, 0)
        house(n, p, 1)
        building(n, p, 'apartment', 480, 900, 5, 3)
        building(n, p, 'highrise', 460, 1536, 12, 3)
        rock(n, p, 0)
        rock(n, p, 1)
        island(n, p, 'island', 640, 420)
        island(n, p, 'island_small', 400, 262)
        clouds(n, p)
        small_decorations(n, p)
        preview(n, p)
