"""Interface sprites at the 1080 x 1920 reference size: 9-slice panels and buttons, icons,
progress bar, gift wheel, jackpot frame, logo and splash."""
import math
import os

from registry import ART_DIR, emit, write_if_changed
from svg import Doc, circle, ellipse, mix, path, rounded_star, rrect, shade

GOLD, GOLD_DARK = '#FFC83A', '#E08A10'
CYAN, CYAN_DARK = '#5FE6FF', '#139ED1'
PRIMARY, SECONDARY, DISABLED = '#35C759', '#3D8BFF', '#A9B1C2'
INK = '#2B2F4A'
FONT = 'font-family="Comfortaa" font-weight="bold"'


def ui(name, d, border=None, pivot=(0.5, 0.5), folder='ui'):
    emit(folder, name, d, pivot=pivot, ppu=1, border=border, space='ui')


def shadowed_box(d, w, h, r, fill, edge, drop=8):
    """A rounded box with a soft drop shadow and a darker lower lip (the shadow side)."""
    d.add(rrect(6, 6 + drop, w - 12, h - 12 - drop, r, '#1A1A3A', 'opacity="0.28" filter="%s"' % d.blur(4)))
    d.add(rrect(6, 6, w - 12, h - 12 - drop, r, edge))
    d.add(rrect(6, 6, w - 12, h - 12 - drop - 8, r, fill))


def frames():
    d = Doc(192, 192)
    shadowed_box(d, 192, 192, 44, d.lin('#FFFFFF', '#F1F4FA'), '#D5DCEA')
    ui('ui_panel', d, border=(64, 72, 64, 64))
    d = Doc(192, 192)
    d.add(rrect(4, 4, 184, 184, 44, '#1B1E3A', 'opacity="0.55"'))
    ui('ui_panel_dark', d, border=(60, 60, 60, 60))
    for name, c in (('primary', PRIMARY), ('secondary', SECONDARY), ('disabled', DISABLED)):
        d = Doc(240, 160)
        shadowed_box(d, 240, 160, 50, d.lin(shade(c, 0.18), c), shade(c, -0.3))
        d.add(rrect(30, 16, 180, 22, 11, '#FFFFFF', 'opacity="0.28"'))
        ui('ui_button_%s' % name, d, border=(64, 72, 64, 64))
    d = Doc(160, 160)
    d.add(circle(80, 86, 70, '#1A1A3A', 'opacity="0.25" filter="%s"' % d.blur(4)), circle(80, 80, 70, shade(SECONDARY, -0.3)),
          circle(80, 74, 68, d.lin(shade(SECONDARY, 0.2), SECONDARY)), ellipse(80, 30, 40, 12, '#FFFFFF', 'opacity="0.28"'))
    ui('ui_button_round', d)
    d = Doc(320, 320)
    d.add(rrect(8, 20, 304, 292, 72, '#1A1A3A', 'opacity="0.3" filter="%s"' % d.blur(6)))
    d.add(rrect(8, 8, 304, 292, 72, '#4A5AD8'), rrect(20, 20, 280, 268, 60, d.lin('#FFFFFF', '#EEF2FB')))
    ui('ui_popup_frame', d, border=(96, 104, 96, 96))
    d = Doc(640, 160)
    ribbon = '#FF6B5A'
    d.add(path('M20,60 L90,60 L90,140 L20,140 L50,100 Z', shade(ribbon, -0.3)), path('M620,60 L550,60 L550,140 L620,140 L590,100 Z', shade(ribbon, -0.3)),
          rrect(70, 20, 500, 110, 30, shade(ribbon, -0.2)), rrect(70, 14, 500, 104, 30, d.lin(shade(ribbon, 0.15), ribbon)))
    ui('ui_popup_header', d)
    d = Doc(256, 320)
    shadowed_box(d, 256, 320, 40, d.lin('#FFFFFF', '#EAF0FA'), '#C9D3E6')
    ui('ui_card', d, border=(64, 72, 64, 64))
    d = Doc(96, 48)
    d.add(rrect(0, 0, 96, 48, 24, '#1B1E3A', 'opacity="0.35"'), rrect(4, 4, 88, 40, 20, '#000000', 'opacity="0.15"'))
    ui('ui_progress_bg', d, border=(24, 20, 24, 20))
    for name, c in (('fill', PRIMARY), ('fill_gold', GOLD)):
        d = Doc(96, 48)
        d.add(rrect(4, 4, 88, 40, 20, d.lin(shade(c, 0.2), shade(c, -0.1))), rrect(16, 10, 64, 10, 5, '#FFFFFF', 'opacity="0.35"'))
        ui('ui_progress_%s' % name, d, border=(24, 20, 24, 20))
    d = Doc(96, 256)
    d.add(path('M30,0 L80,0 L66,256 L16,256 Z', d.lin('#FFFFFF', '#FFFFFF', 0, 0, 1, 0, o1=0, o2=0.7)))
    ui('ui_shine', d)
    d = Doc(256, 256)
    d.add(rounded_star(128, 128, 124, 104, 16, shade(GOLD, -0.15)), circle(128, 128, 96, d.lin(GOLD, shade(GOLD, -0.2))),
          circle(128, 128, 80, 'none', 'stroke="#FFFFFF" stroke-width="6" opacity="0.6"'))
    ui('ui_badge', d)
    d = Doc(800, 200)
    r = '#8E5CF6'
    d.add(path('M10,70 L120,70 L120,180 L10,180 L50,125 Z', shade(r, -0.3)), path('M790,70 L680,70 L680,180 L790,180 L750,125 Z', shade(r, -0.3)),
          path('M90,30 Q400,0 710,30 L710,150 Q400,120 90,150 Z', d.lin(shade(r, 0.2), r)))
    ui('ui_banner', d)


def glyph(d, shapes, color='#FFFFFF'):
    """Icons drawn in one colour with a darker copy below them, for depth on any button."""
    d.add('<g transform="translate(0,6)" opacity="0.25">%s</g>' % shapes.replace('FILL', '#1A1A3A'))
    d.add(shapes.replace('FILL', color))


def icons():
    S = 128
    def icon(name, build):
        d = Doc(S, S)
        build(d)
        ui('ui_icon_%s' % name, d, folder='ui/icons')

    def coin(d):
        d.add(circle(64, 70, 54, GOLD_DARK), circle(64, 62, 54, d.lin('#FFE27A', GOLD)), circle(64, 62, 36, 'none', 'stroke="%s" stroke-width="7"' % GOLD_DARK),
              rrect(57, 40, 14, 44, 7, GOLD_DARK), ellipse(44, 38, 12, 7, '#FFFFFF', 'opacity="0.7"'))

    def diamond(d):
        d.add(path('M64,14 L112,48 L64,116 L16,48 Z', d.lin('#A6F6FF', CYAN_DARK), 'stroke="%s" stroke-width="8" stroke-linejoin="round"' % CYAN_DARK),
              path('M16,48 L112,48 L64,14 Z', '#D4FCFF'), path('M64,48 L112,48 L64,116 Z', CYAN_DARK, 'opacity="0.4"'))

    def gear(d):
        teeth = ''.join(rrect(54, 8, 20, 30, 6, 'FILL', 'transform="rotate(%d 64 64)"' % (i * 45)) for i in range(8))
        glyph(d, teeth + circle(64, 64, 40, 'FILL') + circle(64, 64, 16, '#5A6A8A'))

    def close(d):
        glyph(d, rrect(54, 14, 20, 100, 10, 'FILL', 'transform="rotate(45 64 64)"') + rrect(54, 14, 20, 100, 10, 'FILL', 'transform="rotate(-45 64 64)"'))

    def back(d):
        glyph(d, path('M78,18 L32,64 L78,110', 'none', 'stroke="FILL" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"'))

    def home(d):
        glyph(d, path('M16,64 L64,20 L112,64', 'none', 'stroke="FILL" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"')
              + rrect(30, 60, 68, 52, 10, 'FILL') + rrect(54, 80, 20, 32, 6, '#5A6A8A'))

    def missions(d):
        d.add(rrect(22, 18, 84, 100, 16, '#E8ECF5'), rrect(22, 14, 84, 98, 16, '#FFFFFF'), rrect(44, 6, 40, 20, 8, '#8E5CF6'))
        for y, done in ((42, True), (66, True), (90, False)):
            d.add(circle(42, y, 8, PRIMARY if done else '#D5DCEA'), rrect(58, y - 5, 34, 10, 5, '#B8C2D8'))

    def gift(d):
        d.add(rrect(20, 56, 88, 60, 12, d.lin('#FF6B8A', '#E0405F')), rrect(14, 40, 100, 26, 10, '#FF8FA6'),
              rrect(56, 40, 16, 76, 4, GOLD), path('M64,40 C40,10 20,30 40,40 Z M64,40 C88,10 108,30 88,40 Z', GOLD, 'stroke="%s" stroke-width="6" stroke-linejoin="round"' % GOLD))

    def wheel(d):
        cols = ('#FF6B5A', '#FFC83A', '#35C759', '#3D8BFF')
        segs = ''
        for i in range(8):
            a0, a1 = math.radians(i * 45 - 90), math.radians(i * 45 - 45)
            segs += path('M64,66 L%g,%g A50,50 0 0 1 %g,%g Z' % (64 + 50 * math.cos(a0), 66 + 50 * math.sin(a0), 64 + 50 * math.cos(a1), 66 + 50 * math.sin(a1)), cols[i % 4])
        d.add(circle(64, 66, 58, '#4A5AD8'), segs, circle(64, 66, 12, '#FFFFFF'), path('M52,2 L76,2 L64,24 Z', '#FFFFFF', 'stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"'))

    def clubhouse(d):
        d.add(rrect(18, 58, 92, 58, 10, '#FFF3E0'), path('M8,62 L64,20 L120,62 Z', '#FF7E57', 'stroke="#FF7E57" stroke-width="10" stroke-linejoin="round"'),
              rrect(52, 80, 24, 36, 8, '#8A5A36'), rrect(86, 6, 6, 40, 3, '#FFFFFF'), path('M92,6 L114,14 L92,22 Z', '#FF4D5E'))

    def lock(d):
        d.add(path('M40,58 L40,42 A24,24 0 0 1 88,42 L88,58', 'none', 'stroke="#7D8799" stroke-width="14" stroke-linecap="round"'),
              rrect(26, 54, 76, 62, 16, d.lin(GOLD, GOLD_DARK)), circle(64, 80, 9, '#8A5A10'), rrect(60, 82, 8, 18, 4, '#8A5A10'))

    def check(d):
        glyph(d, path('M22,66 L52,96 L106,34', 'none', 'stroke="FILL" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"'))

    def play_video(d):
        d.add(rrect(10, 24, 108, 80, 22, d.lin('#FF6B5A', '#E0405F')), path('M54,46 L84,64 L54,82 Z', '#FFFFFF', 'stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"'))

    def star(d):
        d.add(rounded_star(64, 70, 56, 26, 5, GOLD_DARK), rounded_star(64, 64, 56, 26, 5, d.lin('#FFE680', GOLD)), circle(50, 46, 8, '#FFFFFF', 'opacity="0.6"'))

    def strength(d):
        d.add(rrect(28, 56, 72, 16, 8, '#9AA6B8'), rrect(8, 36, 24, 56, 10, '#FF6B5A'), rrect(96, 36, 24, 56, 10, '#FF6B5A'),
              rrect(22, 28, 16, 72, 8, shade('#FF6B5A', -0.25)), rrect(90, 28, 16, 72, 8, shade('#FF6B5A', -0.25)))

    def speed(d):
        d.add(path('M74,8 L28,72 L60,72 L50,120 L100,50 L68,50 Z', d.lin('#FFE27A', '#FFA21E'), 'stroke="#FFA21E" stroke-width="8" stroke-linejoin="round"'))

    def bounce(d):
        d.add(path('M10,104 Q34,20 58,104 Q78,50 98,104', 'none', 'stroke="#9AD8FF" stroke-width="8" stroke-linecap="round" stroke-dasharray="2 14"'),
              rrect(4, 108, 120, 10, 5, '#35C759'), circle(100, 84, 20, d.rad('#FFFFFF', '#C9D2E0', cx=0.35, cy=0.35)))

    def golden_ball(d):
        d.add(circle(64, 64, 58, d.rad('#FFF2B0', '#FFF2B0', o1=0.6, o2=0)), circle(64, 64, 44, d.rad('#FFF0A0', GOLD_DARK, cx=0.38, cy=0.34, r=0.7)),
              ellipse(50, 46, 14, 9, '#FFFFFF', 'opacity="0.7"'))
        for x, y in ((58, 64), (74, 56), (78, 74), (62, 82), (46, 72)):
            d.add(circle(x, y, 4, shade(GOLD, -0.25), 'opacity="0.5"'))

    def sound_on(d):
        glyph(d, path('M16,48 L40,48 L68,22 L68,106 L40,80 L16,80 Z', 'FILL', 'stroke="FILL" stroke-width="8" stroke-linejoin="round"')
              + path('M84,44 Q98,64 84,84 M96,30 Q120,64 96,98', 'none', 'stroke="FILL" stroke-width="10" stroke-linecap="round"'))

    def sound_off(d):
        glyph(d, path('M16,48 L40,48 L68,22 L68,106 L40,80 L16,80 Z', 'FILL', 'stroke="FILL" stroke-width="8" stroke-linejoin="round"')
              + path('M84,46 L116,82 M116,46 L84,82', 'none', 'stroke="FILL" stroke-width="12" stroke-linecap="round"'))

    def vibration(d):
        glyph(d, rrect(42, 14, 44, 100, 12, 'FILL') + rrect(50, 26, 28, 70, 4, '#5A6A8A')
              + path('M26,40 L16,52 L26,64 L16,76 L26,88 M102,40 L112,52 L102,64 L112,76 L102,88', 'none', 'stroke="FILL" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"'))

    def shop(d):
        d.add(path('M24,44 L104,44 L96,112 L32,112 Z', d.lin('#FFB547', '#F08C1A')), path('M44,48 L44,36 A20,20 0 0 1 84,36 L84,48', 'none', 'stroke="#8A5A36" stroke-width="9" stroke-linecap="round"'),
              circle(64, 80, 16, GOLD), rrect(60, 70, 8, 20, 4, GOLD_DARK))

    def thumb(d):
        d.add(path('M52,120 L52,30 A12,12 0 0 1 76,30 L76,70 L100,76 A12,12 0 0 1 110,90 L104,120 Z', '#FFE0C4', 'stroke="#2B2F4A" stroke-width="6" stroke-linejoin="round"'),
              rrect(56, 18, 16, 14, 6, '#FFFFFF', 'opacity="0.7"'))

    for name, fn in (('coin', coin), ('diamond', diamond), ('gear', gear), ('close', close), ('back', back), ('home', home),
                     ('missions', missions), ('gift', gift), ('wheel', wheel), ('clubhouse', clubhouse), ('lock', lock),
                     ('check', check), ('play_video', play_video), ('star', star), ('strength', strength), ('speed', speed),
                     ('bounce', bounce), ('golden_ball', golden_ball), ('sound_on', sound_on), ('sound_off', sound_off),
                     ('vibration', vibration), ('shop', shop), ('thumb', thumb)):
        icon(name, fn)


def aiming():
    d = Doc(420, 120)
    d.add('<g transform="translate(0,6)" opacity="0.25">%s</g>' % path('M20,48 L300,48 L300,18 L404,60 L300,102 L300,72 L20,72 Z', '#1A1A3A', 'stroke="#1A1A3A" stroke-width="16" stroke-linejoin="round"'))
    d.add(path('M20,48 L300,48 L300,18 L404,60 L300,102 L300,72 L20,72 Z', d.lin('#FFFFFF', '#FFE7B0', 0, 0, 1, 0), 'stroke="#FFFFFF" stroke-width="16" stroke-linejoin="round"'))
    ui('ui_arrow', d, pivot=(20 / 420, 0.5))
    # The gauge behind the arrow: a quarter ring from 0 to 60 degrees with the perfect window.
    d = Doc(520, 520)
    def arc(a0, a1, r0, r1, fill):
        p0 = [(20 + r * math.cos(math.radians(a)), 500 - r * math.sin(math.radians(a))) for r, a in ((r1, a0), (r1, a1), (r0, a1), (r0, a0))]
        return path('M%g,%g A%g,%g 0 0 0 %g,%g L%g,%g A%g,%g 0 0 1 %g,%g Z' % (p0[0] + (r1, r1) + p0[1] + p0[2] + (r0, r0) + p0[3]), fill)
    d.add(arc(-2, 62, 300, 480, '#1B1E3A').replace('/>', ' opacity="0.35"/>'))
    d.add(arc(0, 60, 310, 470, d.lin('#FFFFFF', '#FFFFFF', o1=0.25, o2=0.1)))
    d.add(arc(14, 46, 310, 470, '#FFC83A').replace('/>', ' opacity="0.55"/>'))
    d.add(arc(28, 34, 300, 480, '#35C759'))
    ui('ui_gauge', d, pivot=(20 / 520, 20 / 520))


def wheel():
    d = Doc(800, 800)
    c, r = 400, 360
    cols = ('#FF6B5A', '#FFC83A', '#35C759', '#3D8BFF', '#8E5CF6', '#FF8FB1', '#2EC4C4', '#FF9433')
    d.add(circle(c, c + 12, 396, '#1A1A3A', 'opacity="0.3" filter="%s"' % d.blur(6)), circle(c, c, 396, '#4A5AD8'), circle(c, c, 378, '#3342B8'))
    for i in range(8):
        a0, a1 = math.radians(i * 45 - 112.5), math.radians(i * 45 - 67.5)
        seg = 'M%g,%g L%g,%g A%g,%g 0 0 1 %g,%g Z' % (c, c, c + r * math.cos(a0), c + r * math.sin(a0), r, r, c + r * math.cos(a1), c + r * math.sin(a1))
        d.add(path(seg, d.rad(shade(cols[i], 0.25), cols[i], cx=0.5, cy=0.5, r=0.5)))
        d.add(path(seg, 'none', 'stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"'))
    for i in range(16):
        a = math.radians(i * 22.5 - 90)
        d.add(circle(c + 387 * math.cos(a), c + 387 * math.sin(a), 9, '#FFF3B0'))
    d.add(circle(c, c, 64, d.lin('#FFFFFF', '#D5DCEA')), circle(c, c, 40, d.lin(GOLD, GOLD_DARK)))
    ui('ui_wheel', d)
    d = Doc(120, 160)
    d.add(path('M60,150 L14,46 A50,50 0 1 1 106,46 Z', '#1A1A3A', 'opacity="0.3" transform="translate(0,6)"'),
          path('M60,150 L14,46 A50,50 0 1 1 106,46 Z', d.lin('#FF6B5A', '#D9453A'), 'stroke="#FFFFFF" stroke-width="8" stroke-linejoin="round"'),
          circle(60, 50, 18, '#FFFFFF'))
    ui('ui_wheel_pointer', d, pivot=(0.5, 10 / 160))


def jackpot():
    d = Doc(960, 420)
    d.add(rrect(10, 24, 940, 390, 70, '#1A1A3A', 'opacity="0.3" filter="%s"' % d.blur(6)))
    d.add(rrect(10, 10, 940, 384, 70, d.lin('#FF6B5A', '#C7352B')), rrect(40, 40, 880, 324, 50, '#7A1F2A'))
    for i in range(3):
        x = 70 + i * 284
        d.add(rrect(x, 70, 256, 264, 30, d.lin('#FFFFFF', '#DCE3F0')), rrect(x, 70, 256, 40, 20, '#000000', 'opacity="0.08"'))
    for i in range(12):
        x = 40 + i * 80
        d.add(circle(x, 25, 9, '#FFF3B0'), circle(x, 380, 9, '#FFF3B0'))
    d.add(rrect(60, 190, 840, 10, 5, GOLD, 'opacity="0.8"'))
    ui('ui_jackpot_frame', d)


def logo_parts(d, x, y):
    """The title with a little planet and its flag above it; (x, y) is the title's baseline centre."""
    return ''.join((
        circle(x, y - 230, 120, d.lin('#62B843', '#2F9E5B')), circle(x, y - 230, 120, 'none', 'stroke="#A4EA5C" stroke-width="14"'),
        circle(x - 40, y - 270, 30, '#FFFFFF', 'opacity="0.25"'), rrect(x + 5, y - 376, 8, 46, 4, '#FFFFFF'),
        path('M%g,%g L%g,%g L%g,%g Z' % (x + 13, y - 376, x + 50, y - 364, x + 13, y - 352), '#FF4D5E'),
        circle(x + 110, y - 320, 22, d.rad('#FFFFFF', '#C9D2E0', cx=0.35, cy=0.35)),
        '<text x="%g" y="%g" %s font-size="150" text-anchor="middle" fill="#1B1E3A" opacity="0.3">Planetee</text>' % (x, y + 10, FONT),
        '<text x="%g" y="%g" %s font-size="150" text-anchor="middle" fill="#FFFFFF" stroke="%s" stroke-width="12" '
        'stroke-linejoin="round" paint-order="stroke">Planetee</text>' % (x, y, FONT, INK)))


def logo():
    d = Doc(900, 420)
    d.add(logo_parts(d, 450, 390))
    ui('ui_logo', d)
    d = Doc(1080, 1920)
    d.add(rrect(0, 0, 1080, 1920, 0, d.lin('#4FB8F0', '#D4F1FF')), circle(540, 2300, 900, d.lin('#62B843', '#2F9E5B')),
          circle(540, 2300, 900, 'none', 'stroke="#A4EA5C" stroke-width="40"'))
    for x, y, k in ((160, 300, 1.2), (820, 520, 0.9), (300, 1100, 0.8)):
        d.add(ellipse(x, y, 120 * k, 46 * k, '#FFFFFF', 'opacity="0.9"'), circle(x - 30 * k, y - 30 * k, 60 * k, '#FFFFFF', 'opacity="0.9"'),
              circle(x + 40 * k, y - 20 * k, 50 * k, '#FFFFFF', 'opacity="0.9"'))
    d.add(logo_parts(d, 540, 900))
    ui('ui_splash', d)


def app_icon():
    """The desktop icon: the logo's planet, flag and ball on a rounded sky tile. It is no sprite of
    the game, so it stays out of the manifest; the build rasterizes it at the icon theme's sizes."""
    d = Doc(512, 512)
    tile = rrect(16, 16, 480, 480, 112, '#000000')
    inside = 'clip-path="%s"' % d.clip(tile)
    d.add(rrect(16, 24, 480, 480, 112, '#1A1A3A', 'opacity="0.25"'), rrect(16, 16, 480, 480, 112, d.lin('#4FB8F0', '#D4F1FF')))
    d.add('<g %s>' % inside,
          ellipse(150, 150, 70, 26, '#FFFFFF', 'opacity="0.9"'), circle(132, 134, 34, '#FFFFFF', 'opacity="0.9"'),
          circle(168, 138, 28, '#FFFFFF', 'opacity="0.9"'),
          circle(256, 620, 360, d.lin('#62B843', '#2F9E5B')), circle(256, 620, 360, 'none', 'stroke="#A4EA5C" stroke-width="22"'),
          ellipse(150, 318, 54, 22, '#FFFFFF', 'opacity="0.2" transform="rotate(-14 150 318)"'), '</g>')
    d.add(rrect(262, 120, 16, 146, 8, '#FFFFFF'), path('M278,122 L360,150 L278,178 Z', '#FF4D5E'),
          path('M360,92 Q420,60 452,96', 'none', 'stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" opacity="0.7"'),
          circle(380, 96, 34, d.rad('#FFFFFF', '#C9D2E0', cx=0.35, cy=0.35)),
          circle(380, 96, 34, 'none', 'stroke="%s" stroke-width="6" opacity="0.35"' % INK))
    os.makedirs(os.path.join(ART_DIR, 'icon'), exist_ok=True)
    write_if_changed(os.path.join(ART_DIR, 'icon', 'planetee.svg'), d.text())


def all_ui():
    frames()
    icons()
    aiming()
    wheel()
    jackpot()
    logo()
    app_icon()
