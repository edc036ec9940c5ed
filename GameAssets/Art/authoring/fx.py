"""Particle and effect sprites. Most are white so particle colours tint them."""
import math

from registry import emit
from svg import Doc, circle, ellipse, path, rounded_star, rrect


def all_fx():
    d = Doc(64, 64)
    d.add(circle(32, 32, 31, d.rad('#FFFFFF', '#FFFFFF', o1=1, o2=0)))
    emit('fx', 'particle_soft', d)
    d = Doc(64, 64)
    d.add(circle(32, 32, 26, '#FFFFFF'))
    emit('fx', 'particle_circle', d)
    d = Doc(64, 16)
    d.add(path('M0,8 C20,2 44,2 64,8 C44,14 20,14 0,8 Z', d.lin('#FFFFFF', '#FFFFFF', 0, 0, 1, 0, o1=0, o2=1)))
    emit('fx', 'particle_spark', d)
    d = Doc(32, 48)
    d.add(path('M16,2 C22,16 30,24 30,32 A14,14 0 0 1 2,32 C2,24 10,16 16,2 Z', '#FFFFFF'), ellipse(11, 32, 4, 6, '#DDEBFF'))
    emit('fx', 'particle_drop', d)
    d = Doc(48, 32)
    d.add(path('M4,16 C14,0 36,0 44,16 C36,32 14,32 4,16 Z', '#FFFFFF'), path('M6,16 L42,16', 'none', 'stroke="#D8D8D8" stroke-width="2"'))
    emit('fx', 'particle_leaf', d)
    d = Doc(40, 40)
    d.add(path('M8,10 L28,4 L36,22 L24,36 L6,30 Z', '#FFFFFF', 'stroke="#FFFFFF" stroke-width="4" stroke-linejoin="round"'),
          path('M24,36 L36,22 L28,4 Z', '#D9D9D9'))
    emit('fx', 'particle_debris', d)
    d = Doc(64, 64)
    d.add(circle(32, 32, 29, '#E69A12'), circle(32, 30, 27, d.lin('#FFE27A', '#FFB21E')), circle(32, 30, 18, 'none', 'stroke="#E69A12" stroke-width="4"'),
          rrect(28, 20, 8, 20, 4, '#E69A12'), ellipse(22, 20, 6, 4, '#FFFFFF', 'opacity="0.7"'))
    emit('fx', 'particle_coin', d)
    d = Doc(64, 64)
    d.add(path('M32,6 L56,24 L32,58 L8,24 Z', d.lin('#A6F6FF', '#17B1E6'), 'stroke="#17B1E6" stroke-width="4" stroke-linejoin="round"'),
          path('M8,24 L56,24 L32,6 Z', '#D4FCFF'))
    emit('fx', 'particle_diamond', d)
    d = Doc(64, 64)
    d.add(rounded_star(32, 34, 28, 12, 5, '#FFFFFF'))
    emit('fx', 'particle_star', d)
    d = Doc(64, 64)
    d.add(path('M32,2 Q36,28 62,32 Q36,36 32,62 Q28,36 2,32 Q28,28 32,2 Z', '#FFFFFF'))
    emit('fx', 'particle_sparkle', d)
    d = Doc(64, 96)
    d.add(path('M32,4 C44,28 58,40 58,62 A26,26 0 0 1 6,62 C6,44 18,36 22,20 C26,32 30,34 32,4 Z', d.lin('#FFFFFF', '#FFFFFF', o1=0.4, o2=1)))
    emit('fx', 'particle_flame', d)
    d = Doc(128, 128)
    d.add(circle(64, 64, 56, 'none', 'stroke="#FFFFFF" stroke-width="10" opacity="0.9"'))
    emit('fx', 'particle_ring', d)
    d = Doc(512, 512)
    rays = []
    for i in range(12):
        a0, a1 = math.radians(i * 30 - 6), math.radians(i * 30 + 6)
        rays.append(path('M256,256 L%g,%g L%g,%g Z' % (256 + 256 * math.cos(a0), 256 + 256 * math.sin(a0),
                                                      256 + 256 * math.cos(a1), 256 + 256 * math.sin(a1)), '#FFFFFF'))
    # the rays fade out toward the rim
    d.add('<g opacity="0.55" mask="url(#rim)">%s</g>' % ''.join(rays))
    d.defs.append('<radialGradient id="rimg"><stop offset="0.2" stop-color="#FFFFFF"/><stop offset="1" stop-color="#000000"/></radialGradient>'
                  '<mask id="rim"><rect width="512" height="512" fill="url(#rimg)"/></mask>')
    d.add(circle(256, 256, 120, d.rad('#FFFFFF', '#FFFFFF', o1=0.6, o2=0)))
    emit('fx', 'fx_sunburst', d, space='ui', ppu=1)
    d = Doc(128, 16)
    d.add(rrect(0, 0, 128, 16, 8, d.lin('#FFFFFF', '#FFFFFF', 0, 0, 1, 0, o1=0, o2=1)))
    emit('fx', 'fx_trail', d, wrap='clamp')
