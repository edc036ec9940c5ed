"""Sprites shared by every planet: balls, hole, flag, birds, pickups, stars and signs."""
from registry import emit
from svg import Doc, PPU, circle, ellipse, mix, path, rounded_star, rrect, shade

BALLS = [('#FFFFFF', 'plain'), ('#FFC83A', 'golden'), ('#FF4B4B', 'red'), ('#9B5CF6', 'violet'),
         ('#3D8BFF', 'blue'), ('#FF9433', 'orange')]


def ball(i, color):
    d = Doc(58, 58)
    d.add(circle(29, 29, 27, d.rad(shade(color, 0.55), shade(color, -0.28), cx=0.38, cy=0.34, r=0.7)))
    for x, y in ((20, 22), (31, 18), (40, 27), (24, 34), (36, 38), (16, 30), (29, 28)):
        d.add(circle(x, y, 2.4, shade(color, -0.12), 'opacity="0.3"'))
    d.add(ellipse(21, 17, 8, 5, '#FFFFFF', 'opacity="0.7"'))
    emit('world', 'ball_%d' % i, d)


def shared_world():
    for i, (c, _) in enumerate(BALLS):
        ball(i, c)
    d = Doc(384, 58)
    d.add(path('M384,29 C300,6 120,18 0,29 C120,40 300,52 384,29 Z', d.lin('#FFFFFF', '#FFFFFF', 1, 0, 0, 0, o1=0.85, o2=0)))
    emit('world', 'ball_streak', d, pivot=(1 - 29 / 384, 0.5))
    d = Doc(24, 24)
    d.add(circle(12, 12, 10, '#FFFFFF'), circle(12, 12, 11.5, 'none', 'stroke="#FFFFFF" stroke-opacity="0.35" stroke-width="1"'))
    emit('world', 'prediction_dot', d)

    d = Doc(130, 92)
    d.add(path('M6,8 C40,0 70,20 124,14 C110,34 112,50 124,70 C76,78 44,60 6,74 Z', d.lin('#FF5A6A', '#E23448')))
    d.add(path('M6,40 C40,30 76,50 118,42 L120,52 C80,60 40,40 6,50 Z', '#FFFFFF', 'opacity="0.9"'))
    d.add(path('M6,8 C40,0 70,20 124,14 L122,22 C70,28 40,8 6,16 Z', '#FFFFFF', 'opacity="0.25"'))
    emit('world', 'flag', d, pivot=(6 / 130, 1 - 8 / 92))
    d = Doc(16, 230)
    d.add(rrect(3, 4, 10, 226, 5, d.lin('#FFFFFF', '#C9D2E0', 0, 0, 1, 0)), circle(8, 6, 6, '#FFD23F'))
    emit('world', 'pole', d, pivot=(0.5, 0), anchors={'top': (0.5, 1 - 8 / 230)})
    d = Doc(112, 40)
    d.add(ellipse(56, 20, 52, 16, '#2A1C14'), ellipse(56, 24, 44, 10, '#140C08'))
    emit('world', 'basket_back', d, pivot=(0.5, 0.5))
    d = Doc(112, 64)
    d.add(path('M6,18 L14,56 Q56,70 98,56 L106,18 Q56,36 6,18 Z', d.lin('#FFFFFF', '#C2CCDA', 0, 0, 1, 0)))
    d.add(path('M6,18 Q56,36 106,18 L106,24 Q56,42 6,24 Z', '#9AA6B8'))
    emit('world', 'basket', d, pivot=(0.5, 1 - 20 / 64))

    for f, wing in enumerate(('M48,40 C30,4 12,10 8,20 C24,26 34,40 48,50 Z', 'M48,48 C34,74 14,76 8,64 C24,60 34,52 48,44 Z')):
        d = Doc(112, 96)
        body = '#FF8A3D'
        d.add(ellipse(56, 52, 34, 28, d.lin(shade(body, 0.15), shade(body, -0.15))),
              ellipse(60, 62, 22, 14, '#FFE3C2'),
              path('M24,44 L6,36 L10,56 Z', shade(body, -0.25)),
              path(wing, d.lin(shade(body, -0.1), shade(body, -0.3))),
              circle(74, 44, 7, '#FFFFFF'), circle(76, 44, 4, '#1E1B2E'), circle(77, 42.5, 1.4, '#FFFFFF'),
              path('M88,50 L104,54 L88,60 Z', '#FFC83A', 'stroke="#FFC83A" stroke-width="4" stroke-linejoin="round"'))
        emit('world', 'bird_%d' % f, d)

    d = Doc(96, 96)
    d.add(circle(48, 48, 46, d.rad('#9FF6FF', '#9FF6FF', o1=0.55, o2=0)))
    gem = 'M48,16 L74,36 L48,82 L22,36 Z'
    d.add(path(gem, d.lin('#8EF3FF', '#1BB6E8'), 'stroke="#1BB6E8" stroke-width="4" stroke-linejoin="round"'),
          path('M22,36 L74,36 L48,16 Z', '#C8FBFF'), path('M48,36 L74,36 L48,82 Z', '#0E9ACB', 'opacity="0.5"'),
          path('M34,30 L44,22', 'none', 'stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"'))
    emit('world', 'diamond', d)
    d = Doc(96, 96)
    d.add(rounded_star(48, 50, 40, 18, 5, d.lin('#FFE680', '#FFB020')), circle(38, 40, 6, '#FFFFFF', 'opacity="0.6"'))
    emit('world', 'star_0', d)
    d = Doc(64, 64)
    d.add(path('M32,2 Q36,28 62,32 Q36,36 32,62 Q28,36 2,32 Q28,28 32,2 Z', '#FFF6C8'))
    emit('world', 'star_1', d)
    for i, (word, board) in enumerate((('FORE!', '#FFB547'), ('PAR 3', '#8ED8FF'))):
        d = Doc(288, 200)
        wood = '#8A5A36'
        d.add(rrect(126, 90, 36, 110, 10, shade(wood, -0.15)),
              rrect(14, 14, 260, 110, 30, shade(board, -0.3)), rrect(14, 8, 260, 108, 30, d.lin(shade(board, 0.2), board)),
              '<text x="144" y="82" font-family="Comfortaa" font-weight="bold" font-size="56" text-anchor="middle" fill="%s">%s</text>' % (shade(board, -0.55), word))
        emit('world', 'ground_text_%d' % i, d, pivot=(0.5, 0))
