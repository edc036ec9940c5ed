"""The golfers: per character a body (torso and legs), a head and arms, plus one shared club.
Parts are separate sprites so the animator can turn the arms and the club about their
pivots; `golfer_NN_preview` assembles them for cards and the club house."""
from registry import emit
from svg import Doc, circle, ellipse, mix, path, rrect, shade

GOLFER_PPU = 206  # the assembled golfer (330 px) stands 1.6 units tall

SKINS = ['#FFDDBE', '#F2C29B', '#D9A074', '#B77B52', '#8D5A3B', '#6B4028']
HAIR = dict(brown='#6B3E22', black='#231A18', blonde='#F2C45A', red='#D2552C', grey='#B9B9C2', white='#EEEEF2')

# skin, shirt, pants, head shape, hair style, hair colour, hat colour, extras
GOLFERS = [
    (1, '#E8463C', '#2E3A59', 'round', 'cap', 'brown', '#2F6FE0', ()),
    (3, '#2FB36D', '#EFE2C2', 'round', 'visor', 'black', '#FFFFFF', ()),
    (0, '#FFC83D', '#3B4A6B', 'oval', 'ponytail', 'blonde', None, ()),
    (4, '#7A5CF0', '#2B2B38', 'wide', 'beanie', 'black', '#FF8A3D', ()),
    (2, '#36C2D9', '#F4F4F4', 'round', 'bucket', 'brown', '#D8C08A', ('mustache',)),
    (0, '#FF8FB1', '#FFFFFF', 'oval', 'bun', 'red', None, ('glasses',)),
    (5, '#FFFFFF', '#1F2A44', 'wide', 'afro', 'black', '#E8463C', ()),
    (1, '#3D7BFF', '#C8B68E', 'square', 'bald', 'grey', None, ('beard',)),
    (3, '#FF7A2F', '#2E3A59', 'round', 'mohawk', None, '#4BD66B', ()),
    (0, '#1FA37A', '#EDE3CE', 'square', 'flatcap', 'brown', '#8A6A4A', ('mustache',)),
    (2, '#B8E84E', '#303A52', 'oval', 'spiky', 'black', None, ()),
    (4, '#F2F2F2', '#7A1F3D', 'wide', 'cap', 'black', '#E8463C', ('glasses',)),
    (1, '#9B59D0', '#FFFFFF', 'oval', 'long', 'brown', None, ()),
    (5, '#FFD23F', '#2B2B38', 'round', 'cap', 'black', '#2B2B38', ('beard',)),
    (0, '#4FC3F7', '#1F2A44', 'round', 'curly', 'red', None, ()),
    (3, '#E84393', '#F4F4F4', 'oval', 'twobuns', 'black', None, ()),
    (2, '#2E3A59', '#DCDCDC', 'square', 'visor', 'grey', '#FFD23F', ()),
    (1, '#00B894', '#FFEAA7', 'wide', 'beanie', 'blonde', '#8E5CF6', ()),
    (4, '#FF6B6B', '#2D3436', 'square', 'short', 'black', None, ('glasses',)),
    (0, '#FDCB6E', '#6C5CE7', 'wide', 'cowboy', 'brown', '#9A6238', ()),
]

FACE = dict(round=(50, 50), oval=(45, 54), wide=(56, 46), square=(50, 50))
CX, CY = 70, 82


def face_shape(shape, fill, extra=''):
    rx, ry = FACE[shape]
    if shape == 'square':
        return rrect(CX - rx, CY - ry, rx * 2, ry * 2, 34, fill, extra)
    return ellipse(CX, CY, rx, ry, fill, extra)


def hair_back(d, style, hc, hat):
    rx, ry = FACE['round']
    if style == 'afro':
        return circle(CX, CY - 14, 66, d.lin(shade(hc, 0.15), shade(hc, -0.1)))
    if style == 'long':
        return rrect(CX - 60, CY - 50, 120, 106, 44, shade(hc, -0.1))
    if style == 'ponytail':
        return ellipse(CX + 54, CY + 6, 16, 34, shade(hc, -0.1), 'transform="rotate(-20 %g %g)"' % (CX + 54, CY + 6))
    if style == 'bun':
        return circle(CX, CY - 62, 22, shade(hc, -0.05))
    if style == 'twobuns':
        return circle(CX - 44, CY - 46, 20, shade(hc, -0.05)) + circle(CX + 44, CY - 46, 20, shade(hc, -0.05))
    return ''


def hair_top(shape, hc):
    """Hair covering the top of the head, down to a fringe line."""
    rx, ry = FACE[shape]
    top = CY - ry
    return path('M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z' % (
        CX - rx - 2, CY - 4, CX - rx - 6, top - 10, CX + rx + 6, top - 10, CX + rx + 2, CY - 4,
        CX + rx - 12, CY - 22, CX + 10, CY - 30, CX - 4, CY - 24,
        CX - 18, CY - 30, CX - rx + 4, CY - 26, CX - rx - 2, CY - 4), hc)


def dome(shape, color, lift=0):
    rx, ry = FACE[shape]
    base = CY - ry * 0.28 - lift
    return path('M%g,%g C%g,%g %g,%g %g,%g Z' % (CX - rx - 4, base, CX - rx - 2, CY - ry - 34, CX + rx + 2, CY - ry - 34, CX + rx + 4, base), color), base


def hair_front(d, shape, style, hc, hat):
    rx, ry = FACE[shape]
    out = []
    if style in ('cap', 'visor', 'bucket', 'flatcap', 'cowboy', 'beanie'):
        if style == 'visor':
            out.append(hair_top(shape, hc))
            base = CY - ry * 0.3
            out.append(rrect(CX - rx - 3, base - 12, rx * 2 + 6, 18, 9, hat))
            out.append(ellipse(CX, base + 6, rx + 12, 9, shade(hat, -0.2)))
        else:
            g = d.lin(shade(hat, 0.15), shade(hat, -0.12))
            shape_path, base = dome(shape, g, 6 if style == 'cowboy' else 0)
            if style == 'cowboy':
                out.append(rrect(CX - rx + 6, CY - ry - 40, rx * 2 - 12, 60, 24, g))
                out.append(path('M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z' % (
                    CX - rx - 36, base - 10, CX - rx, base + 16, CX + rx, base + 16, CX + rx + 36, base - 10,
                    CX + rx, base + 2, CX - rx, base + 2, CX - rx - 36, base - 10), shade(hat, -0.15)))
                out.append(rrect(CX - rx + 6, base - 16, rx * 2 - 12, 8, 4, shade(hat, -0.35)))
            else:
                out.append(shape_path)
            if style == 'cap':
                out.append(ellipse(CX, base + 2, rx + 16, 10, shade(hat, -0.25)))
                out.append(circle(CX, CY - ry - 6, 5, shade(hat, -0.2)))
                out.append(circle(CX, base - 20, 10, '#FFFFFF', 'opacity="0.85"'))
            elif style == 'bucket':
                out.append(path('M%g,%g L%g,%g L%g,%g L%g,%g Z' % (CX - rx - 4, base - 6, CX + rx + 4, base - 6, CX + rx + 22, base + 12, CX - rx - 22, base + 12),
                                shade(hat, -0.15), 'stroke="%s" stroke-width="8" stroke-linejoin="round"' % shade(hat, -0.15)))
            elif style == 'flatcap':
                out.append(path('M%g,%g C%g,%g %g,%g %g,%g Z' % (CX - rx - 4, base, CX - rx, base - 44, CX + rx + 30, base - 30, CX + rx + 18, base + 4), shade(hat, -0.08)))
                out.append(ellipse(CX + 6, base + 2, rx + 4, 7, shade(hat, -0.3)))
            elif style == 'beanie':
                out.append(rrect(CX - rx - 6, base - 8, rx * 2 + 12, 22, 11, shade(hat, -0.15)))
                out.append(circle(CX, CY - ry - 26, 14, mix(hat, '#FFFFFF', 0.5)))
    elif style == 'afro':
        out.append(hair_top(shape, hc))
        if hat:
            out.append(rrect(CX - rx - 4, CY - ry + 14, rx * 2 + 8, 16, 8, hat))
    elif style == 'mohawk':
        spikes = ' '.join('L%g,%g L%g,%g' % (CX - 12 + i * 6, CY - ry - 30 + (i % 2) * 4, CX - 9 + i * 6, CY - ry - 4) for i in range(5))
        out.append(path('M%g,%g %s L%g,%g Z' % (CX - 14, CY - ry + 10, spikes, CX + 16, CY - ry + 10), hat,
                        'stroke="%s" stroke-width="10" stroke-linejoin="round"' % hat))
        out.append(ellipse(CX - rx + 6, CY - 6, 7, 20, shade(HAIR['black'], 0.2), 'opacity="0.35"'))
    elif style == 'bald':
        out.append(ellipse(CX - 16, CY - ry + 16, 16, 8, '#FFFFFF', 'opacity="0.35"'))
        out.append(ellipse(CX - rx + 4, CY - 4, 9, 18, hc) + ellipse(CX + rx - 4, CY - 4, 9, 18, hc))
    elif style == 'spiky':
        top = CY - ry
        pts = ['M%g,%g' % (CX - rx - 2, CY - 6)]
        for i in range(7):
            x = CX - rx + i * (rx * 2) / 6
            pts.append('L%g,%g L%g,%g' % (x - 4, top - 12 - (i % 2) * 8, x + rx / 6, top + 10))
        pts.append('L%g,%g Z' % (CX + rx + 2, CY - 6))
        out.append(path(' '.join(pts), hc, 'stroke="%s" stroke-width="8" stroke-linejoin="round"' % hc))
        out.append(hair_top(shape, hc))
    elif style == 'curly':
        top = CY - ry
        for i in range(9):
            x = CX - rx - 4 + i * (rx * 2 + 8) / 8
            y = top + 6 + abs(i - 4) * 6
            out.append(circle(x, y, 16, hc))
        out.append(hair_top(shape, hc))
    else:
        out.append(hair_top(shape, hc))
    return ''.join(out)


def head_parts(d, g):
    skin_i, shirt, pants, shape, style, hair, hat, extras = g
    skin = SKINS[skin_i]
    hc = HAIR.get(hair, '#231A18') if hair else '#231A18'
    rx, ry = FACE[shape]
    out = [hair_back(d, style, hc, hat)]
    out.append(circle(CX - rx + 2, CY + 6, 11, shade(skin, -0.1)) + circle(CX + rx - 2, CY + 6, 11, shade(skin, -0.16)))
    out.append(face_shape(shape, d.lin(shade(skin, 0.1), skin)))
    cl = d.clip(face_shape(shape, '#000'))
    out.append('<g clip-path="%s">%s</g>' % (cl, ellipse(CX + rx * 1.05, CY + ry * 0.35, rx * 0.55, ry * 1.1, shade(skin, -0.2), 'opacity="0.55"')))
    eye = '#231A18'
    for ex in (CX - 18, CX + 18):
        out.append(ellipse(ex, CY + 6, 6.5, 8.5, eye) + circle(ex + 2, CY + 3, 2.4, '#FFFFFF'))
    out.append(circle(CX - 32, CY + 22, 8, '#FF7F8A', 'opacity="0.35"') + circle(CX + 32, CY + 22, 8, '#FF7F8A', 'opacity="0.35"'))
    out.append(ellipse(CX, CY + 17, 5, 4, shade(skin, -0.18)))
    out.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (CX - 11, CY + 28, CX, CY + 36, CX + 11, CY + 28, shade(skin, -0.55)))
    if 'beard' in extras:
        out.append(path('M%g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g Z' % (
            CX - rx + 4, CY + 6, CX - rx + 8, CY + ry + 14, CX + rx - 8, CY + ry + 14, CX + rx - 4, CY + 6,
            CX + 16, CY + 26, CX + 8, CY + 40, CX - 8, CY + 40, CX - 16, CY + 26), hc))
        out.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (CX - 9, CY + 30, CX, CY + 36, CX + 9, CY + 30, shade(skin, -0.45)))
    if 'mustache' in extras or 'beard' in extras:
        out.append(path('M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z' % (CX - 17, CY + 27, CX - 8, CY + 16, CX, CY + 22, CX + 8, CY + 16, CX + 17, CY + 27), hc,
                        'stroke="%s" stroke-width="4" stroke-linejoin="round"' % hc))
    if 'glasses' in extras:
        for ex in (CX - 18, CX + 18):
            out.append(circle(ex, CY + 6, 13, '#FFFFFF', 'fill-opacity="0.15" stroke="#2B2B38" stroke-width="4"'))
        out.append('<path d="M%g,%g Q%g,%g %g,%g" fill="none" stroke="#2B2B38" stroke-width="4"/>' % (CX - 5, CY + 4, CX, CY, CX + 5, CY + 4))
    out.append(hair_front(d, shape, style, hc, hat))
    return ''.join(out)


def body_parts(d, g):
    skin_i, shirt, pants, *_ = g
    skin = SKINS[skin_i]
    out = [rrect(68, 0, 24, 20, 8, shade(skin, -0.15))]
    for x in (46, 84):
        out.append(rrect(x, 116, 30, 74, 12, d.lin(shade(pants, 0.08), shade(pants, -0.08))))
    out.append(rrect(99, 116, 15, 74, 7, shade(pants, -0.2), 'opacity="0.6"'))
    for x in (36, 84):
        out.append(rrect(x, 182, 40, 18, 9, '#FFFFFF') + rrect(x, 193, 40, 7, 3.5, '#2B2B38'))
    torso = rrect(34, 10, 92, 118, 36, d.lin(shade(shirt, 0.12), shade(shirt, -0.08)))
    out.append(torso)
    cl = d.clip(rrect(34, 10, 92, 118, 36, '#000'))
    out.append('<g clip-path="%s">%s%s</g>' % (cl, rrect(98, 0, 40, 140, 0, shade(shirt, -0.22), 'opacity="0.45"'),
                                               rrect(30, 110, 100, 14, 0, shade(pants, -0.3))))
    collar = mix(shirt, '#FFFFFF', 0.55) if shirt.upper() != '#FFFFFF' else '#DDE3EE'
    out.append(path('M58,12 L80,34 L102,12 L92,8 L80,22 L68,8 Z', collar, 'stroke="%s" stroke-width="4" stroke-linejoin="round"' % collar))
    out.append(rrect(76, 112, 8, 14, 3, '#FFD23F'))
    return ''.join(out)


def arms_parts(d, g):
    skin_i, shirt, *_ = g
    skin = SKINS[skin_i]
    out = []
    for sx, ex in ((18, 32), (102, 88)):
        out.append('<path d="M%g,16 L%g,52" stroke="%s" stroke-width="30" stroke-linecap="round" fill="none"/>' % (sx, ex, shade(shirt, -0.04)))
        out.append('<path d="M%g,52 L%g,92" stroke="%s" stroke-width="20" stroke-linecap="round" fill="none"/>' % (ex, 60 + (ex - 60) * 0.15, skin))
    out.append('<path d="M102,16 L88,52" stroke="%s" stroke-width="30" stroke-linecap="round" fill="none" opacity="0.35"/>' % shade(shirt, -0.3))
    out.append(circle(60, 96, 15, '#FFFFFF') + circle(64, 92, 11, skin))
    return ''.join(out)


def club_parts(d):
    return ''.join((
        rrect(16, 4, 10, 150, 5, d.lin('#E6EBF2', '#9AA6B8', 0, 0, 1, 0)),
        rrect(13, 0, 16, 46, 8, '#2B2B38'),
        path('M12,146 L38,146 Q42,158 34,160 L12,160 Q6,154 12,146 Z', d.lin('#F2F5FA', '#8E9AAD')),
        rrect(20, 150, 14, 3, 1.5, '#6F7B8F')))


def all_golfers():
    d = Doc(44, 162)
    d.add(club_parts(d))
    emit('characters', 'club', d, pivot=(21 / 44, 1 - 10 / 162), ppu=GOLFER_PPU, anchors={'head': (26 / 44, 1 - 154 / 162)})
    for i, g in enumerate(GOLFERS):
        name = 'golfer_%02d' % i
        d = Doc(160, 200)
        d.add(body_parts(d, g))
        emit('characters', name + '_body', d, pivot=(0.5, 0), ppu=GOLFER_PPU,
             anchors={'neck': (0.5, 1 - 8 / 200), 'shoulders': (0.5, 1 - 30 / 200)})
        d = Doc(140, 140)
        d.add(head_parts(d, g))
        emit('characters', name + '_head', d, pivot=(0.5, 1 - 134 / 140), ppu=GOLFER_PPU)
        d = Doc(120, 116)
        d.add(arms_parts(d, g))
        emit('characters', name + '_arms', d, pivot=(0.5, 1 - 16 / 116), ppu=GOLFER_PPU, anchors={'hands': (0.5, 1 - 96 / 116)})
        # Assembled address pose for cards: parts placed by the same pivots the game uses.
        d = Doc(300, 360)
        d.add(ellipse(150, 350, 80, 10, '#000000', 'opacity="0.18"'))
        d.add('<g transform="translate(70,150)">%s</g>' % body_parts(d, g))
        d.add('<g transform="translate(150,260) rotate(-38) translate(-21,-10)">%s</g>' % club_parts(d))
        d.add('<g transform="translate(90,164)">%s</g>' % arms_parts(d, g))
        d.add('<g transform="translate(80,22)">%s</g>' % head_parts(d, g))
        emit('characters', name + '_preview', d, pivot=(0.5, 0), space='ui', ppu=1)
