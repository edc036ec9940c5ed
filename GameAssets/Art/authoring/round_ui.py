"""Sprites of the in-round panel, the planet-travel prompts and the small reward popups: hole
badges, the tutorial hand, planets seen from orbit, the daily gift box, the golden ball, the
rating heart and the character-unlock spotlight."""
import math

from planets import PALETTES
from registry import emit
from svg import Doc, circle, ellipse, path, rounded_star, rrect, shade
from ui import GOLD, GOLD_DARK, ui


def badge(name, rim, face, stars, wings):
    """A medal: a scalloped rim, a bright face, a bird silhouette and one to three stars."""
    d = Doc(320, 320)
    d.add(circle(160, 172, 140, '#1A1A3A', 'opacity="0.28" filter="%s"' % d.blur(6)))
    d.add(rounded_star(160, 160, 150, 128, 18, shade(rim, -0.2)), rounded_star(160, 156, 144, 124, 18, rim))
    d.add(circle(160, 156, 112, shade(face, -0.35)), circle(160, 152, 108, d.lin(shade(face, 0.25), face)))
    d.add(ellipse(160, 88, 70, 22, '#FFFFFF', 'opacity="0.3"'))
    # the bird: two swept wings and a round head, wider for the bigger scores
    w = wings
    bird = ('M160,170 C%g,%g %g,%g %g,%g C%g,%g %g,%g 160,190 C%g,%g %g,%g %g,%g C%g,%g %g,%g 160,170 Z'
            % (160 - 30 * w, 130, 160 - 60 * w, 120, 160 - 80 * w, 130, 160 - 60 * w, 150, 160 - 30 * w, 170,
               160 + 30 * w, 170, 160 + 60 * w, 150, 160 + 80 * w, 130, 160 + 60 * w, 120, 160 + 30 * w, 130))
    d.add(path(bird, shade(face, -0.55), 'transform="translate(0,6)" opacity="0.35"'), path(bird, '#FFFFFF'))
    d.add(circle(160, 160, 16, '#FFFFFF'), path('M172,158 L188,163 L172,168 Z', GOLD))
    for i in range(stars):
        x = 160 + (i - (stars - 1) / 2) * 56
        d.add(rounded_star(x, 238, 26, 12, 5, GOLD_DARK), rounded_star(x, 234, 21, 9, 5, '#FFE27A'))
    ui(name, d)


def tuto_thumb():
    """A pointing hand seen from the back, the thumb pad at the top left where it touches."""
    d = Doc(230, 290)
    skin, edge = '#FFD9B8', '#E0A47E'
    hand = ('M60,22 C60,6 96,6 96,22 L96,118 C104,104 132,106 134,124 C144,110 170,114 170,132 '
            'C182,122 206,128 206,148 L206,206 C206,252 176,282 130,282 L104,282 C72,282 52,262 42,236 '
            'L16,172 C8,152 30,138 46,152 L60,170 Z')
    d.add(path(hand, '#1A1A3A', 'transform="translate(0,8)" opacity="0.25" filter="%s"' % d.blur(5)))
    d.add(path(hand, edge), path(hand, d.lin('#FFE8D2', skin), 'transform="translate(0,-5)"'))
    d.add(rrect(66, 16, 24, 22, 10, '#FFFFFF', 'opacity="0.75"'))
    for x, y in ((98, 140), (136, 146), (172, 160)):
        d.add(path('M%g,%g q10,-8 20,0' % (x, y), 'none', 'stroke="%s" stroke-width="6" stroke-linecap="round"' % edge))
    d.add(rrect(60, 256, 110, 34, 14, '#3D8BFF'), rrect(60, 256, 110, 12, 6, '#FFFFFF', 'opacity="0.25"'))
    ui('ui_tuto_thumb', d)


def orbit_planets():
    """Each planet as seen from orbit: a glowing sphere with its bands, a ring and a few stars."""
    for n, p in enumerate(PALETTES):
        d = Doc(512, 512)
        d.add(circle(256, 256, 250, d.rad(p['sky_top'], p['sky_top'], o1=0.55, o2=0)))
        d.add(ellipse(256, 262, 236, 62, 'none', 'stroke="%s" stroke-width="16" opacity="0.55"' % p['accent']))
        body = d.clip(circle(256, 256, 170, '#FFFFFF'))
        d.add(circle(256, 256, 170, d.lin(shade(p['ground'], 0.15), shade(p['ground'], -0.35))))
        d.add('<g clip-path="%s">%s%s%s%s</g>' % (
            body, ellipse(256, 120, 220, 70, p['grass']), ellipse(256, 110, 180, 44, p['green']),
            ellipse(170, 300, 90, 30, p['water'], 'opacity="0.9"'), ellipse(340, 370, 70, 24, p['sand'], 'opacity="0.8"')))
        d.add(circle(256, 256, 170, d.rad('#FFFFFF', '#FFFFFF', cx=0.3, cy=0.25, r=0.7, o1=0.35, o2=0)))
        d.add(circle(256, 256, 170, 'none', 'stroke="%s" stroke-width="6" opacity="0.6"' % shade(p['ground'], -0.4)))
        # the front half of the ring passes over the sphere
        d.add(path('M20,262 A236,62 0 0 0 492,262', 'none', 'stroke="%s" stroke-width="16" stroke-linecap="round"' % p['accent']))
        for x, y, r in ((70, 90, 9), (440, 120, 7), (420, 440, 10), (96, 420, 6)):
            d.add(rounded_star(x, y, r * 2, r * 0.8, 4, '#FFFFFF', 'opacity="0.9"'))
        emit('planets/planet_%d' % n, 'planet_%d_orbit_button' % n, d, space='ui', ppu=1)


def gift_box():
    d = Doc(360, 360)
    red, ribbon = '#FF5A7A', GOLD
    d.add(ellipse(180, 330, 140, 22, '#1A1A3A', 'opacity="0.25" filter="%s"' % d.blur(5)))
    d.add(rrect(50, 150, 260, 180, 26, shade(red, -0.25)), rrect(50, 150, 260, 168, 26, d.lin(shade(red, 0.15), red)))
    d.add(rrect(30, 110, 300, 70, 22, shade(red, -0.3)), rrect(30, 106, 300, 62, 22, d.lin(shade(red, 0.25), shade(red, 0.05))))
    d.add(rrect(156, 106, 48, 224, 10, d.lin('#FFE27A', ribbon)))
    d.add(path('M180,108 C130,40 70,60 96,100 C110,120 150,114 180,108 Z', ribbon, 'stroke="%s" stroke-width="6" stroke-linejoin="round"' % GOLD_DARK),
          path('M180,108 C230,40 290,60 264,100 C250,120 210,114 180,108 Z', ribbon, 'stroke="%s" stroke-width="6" stroke-linejoin="round"' % GOLD_DARK),
          circle(180, 108, 20, GOLD_DARK), circle(180, 104, 16, '#FFE27A'))
    d.add(rrect(70, 120, 120, 14, 7, '#FFFFFF', 'opacity="0.35"'))
    ui('ui_gift_box', d)


def golden_ball():
    d = Doc(360, 360)
    d.add(circle(180, 180, 176, d.rad('#FFF2B0', '#FFF2B0', o1=0.7, o2=0)))
    d.add(circle(180, 186, 120, GOLD_DARK), circle(180, 180, 120, d.rad('#FFF4B8', '#F0A020', cx=0.38, cy=0.32, r=0.75)))
    for i in range(14):
        a = math.radians(i * 360 / 14)
        r = 70 + 30 * (i % 2)
        d.add(circle(180 + r * math.cos(a), 190 + r * math.sin(a) * 0.8, 9, shade(GOLD, -0.3), 'opacity="0.35"'))
    d.add(ellipse(140, 130, 40, 24, '#FFFFFF', 'opacity="0.7"'))
    for x, y, r in ((60, 70, 18), (300, 90, 14), (310, 290, 20)):
        d.add(rounded_star(x, y, r, r * 0.35, 4, '#FFFFFF'))
    ui('ui_golden_ball', d)


def rating_heart():
    d = Doc(320, 300)
    heart = 'M160,270 C60,200 20,150 20,100 C20,50 60,20 100,20 C130,20 150,38 160,60 C170,38 190,20 220,20 C260,20 300,50 300,100 C300,150 260,200 160,270 Z'
    d.add(path(heart, '#1A1A3A', 'transform="translate(0,10)" opacity="0.25" filter="%s"' % d.blur(5)))
    d.add(path(heart, '#D93A5E'), path(heart, d.lin('#FF8AA5', '#FF4D73'), 'transform="translate(0,-6)"'))
    d.add(ellipse(100, 80, 40, 24, '#FFFFFF', 'opacity="0.45"', ))
    ui('ui_rating_heart', d)


def spotlight():
    """The soft disc the unlocked character stands on in the unlock popup's strip."""
    d = Doc(400, 400)
    d.add(circle(200, 200, 198, d.rad('#FFFFFF', '#FFF4C2', o1=0.95, o2=0)))
    d.add(ellipse(200, 330, 140, 34, '#FFD34D', 'opacity="0.45"'))
    ui('ui_spotlight', d)


def all_round_ui():
    badge('ui_badge_birdie', '#3BC5F5', '#35C759', 1, 0.8)
    badge('ui_badge_eagle', '#FFC83A', '#FF8A3D', 2, 1.0)
    badge('ui_badge_albatros', '#C77DFF', '#5A5AF0', 3, 1.2)
    tuto_thumb()
    orbit_planets()
    gift_box()
    golden_ball()
    rating_heart()
    spotlight()
