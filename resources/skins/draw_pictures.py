#!/usr/bin/python3
"""Draws the pictures of the shipped skins and the about form's logos.

    draw_pictures.py OUTPUT_FOLDER

writes OUTPUT_FOLDER/<skin>/<name>.bmp for the skins "default", "graphite"
and "dialogs", each at scale 1 and, as <name>_x2.bmp, at scale 2; beside a
picture with soft edges its alpha map <name>_8.bmp (blue is the alpha), and
beside a background with cut corners its mask <name>_1.bmp (white shows the
image). The logos go into the stored zip archive OUTPUT_FOLDER/fun.
Everything is drawn four times larger and scaled down, so edges are smooth.
"""
import math
import os
import sys
import zipfile

from PIL import Image, ImageDraw

SUPER = 4  # drawing resolution per output pixel


class Theme:
    def __init__(self, **colours):
        self.__dict__.update(colours)


LIGHT = Theme(
    back_top=(246, 249, 252), back_bottom=(222, 232, 243),
    bar_top=(52, 136, 214), bar_bottom=(22, 92, 170), bar_line=(12, 62, 120),
    field=(255, 255, 255), field_line=(150, 176, 204), field_sel=(255, 248, 214), field_sel_line=(226, 170, 40),
    row=(255, 255, 255), row_line=(228, 234, 241), row_odd=(242, 246, 251),
    sel_top=(70, 150, 228), sel_bottom=(28, 104, 190), hot=(222, 236, 252),
    match=(255, 212, 84), match_line=(214, 160, 20), match_sel=(255, 236, 150), match_sel_line=(255, 255, 255),
    key_top=(255, 255, 255), key_bottom=(226, 234, 244), key_line=(140, 164, 192),
    key_down_top=(40, 120, 206), key_down_bottom=(18, 84, 160), key_down_line=(10, 56, 112),
    key_off_top=(238, 240, 243), key_off_bottom=(226, 229, 233), key_off_line=(196, 200, 206),
    enter_top=(255, 196, 88), enter_bottom=(238, 146, 20), enter_line=(170, 100, 10),
    panel_top=(250, 252, 255), panel_bottom=(232, 239, 248), panel_line=(120, 150, 186),
    track=(226, 232, 240), track_line=(206, 214, 224), thumb_top=(140, 174, 212), thumb_bottom=(96, 136, 184),
    thumb_line=(70, 106, 150), arrow=(70, 96, 130), arrow_back=(236, 241, 247),
    ink=(40, 64, 96), green=(36, 160, 72), red=(214, 52, 44), blue=(30, 110, 200), orange=(236, 140, 20),
    sim=(60, 150, 90), chip=(236, 196, 80), person=(44, 110, 190), paper=(255, 255, 255),
)

DARK = Theme(
    back_top=(44, 47, 52), back_bottom=(26, 28, 31),
    bar_top=(62, 66, 72), bar_bottom=(38, 40, 44), bar_line=(255, 140, 40),
    field=(24, 26, 29), field_line=(90, 96, 104), field_sel=(60, 40, 20), field_sel_line=(255, 140, 40),
    row=(34, 36, 40), row_line=(46, 49, 54), row_odd=(40, 43, 48),
    sel_top=(255, 150, 50), sel_bottom=(222, 104, 16), hot=(54, 58, 64),
    match=(70, 140, 240), match_line=(40, 100, 200), match_sel=(255, 236, 200), match_sel_line=(255, 255, 255),
    key_top=(70, 74, 80), key_bottom=(48, 51, 56), key_line=(24, 26, 29),
    key_down_top=(255, 150, 50), key_down_bottom=(214, 98, 10), key_down_line=(120, 52, 0),
    key_off_top=(44, 46, 50), key_off_bottom=(40, 42, 46), key_off_line=(30, 32, 35),
    enter_top=(110, 170, 255), enter_bottom=(50, 110, 220), enter_line=(20, 60, 140),
    panel_top=(58, 62, 68), panel_bottom=(40, 43, 48), panel_line=(255, 140, 40),
    track=(30, 32, 36), track_line=(24, 26, 29), thumb_top=(120, 126, 134), thumb_bottom=(86, 92, 100),
    thumb_line=(40, 43, 48), arrow=(200, 204, 210), arrow_back=(48, 51, 56),
    ink=(220, 224, 230), green=(90, 210, 110), red=(255, 96, 80), blue=(110, 170, 255), orange=(255, 150, 50),
    sim=(110, 200, 130), chip=(240, 200, 90), person=(140, 190, 255), paper=(236, 238, 240),
)


# Drawing on a canvas SUPER times larger; coordinates are output pixels.
class Sketch:
    def __init__(self, width, height, scale):
        self.scale = scale
        self.f = SUPER * scale
        self.size = (width * scale, height * scale)
        self.image = Image.new("RGBA", (self.size[0] * SUPER, self.size[1] * SUPER), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def p(self, *values):
        return [v * self.f for v in values]

    def box(self, x0, y0, x1, y1):
        return self.p(x0, y0, x1, y1)

    def width(self, w):
        return max(1, round(w * self.f))

    def result(self):
        # scaled with premultiplied alpha, so soft edges keep their colour
        return self.image.convert("RGBa").resize(self.size, Image.LANCZOS).convert("RGBA")


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def gradient(sketch, x0, y0, x1, y1, top, bottom, radius=0, line=None, line_width=1.0):
    """A rounded rectangle filled top to bottom, with an optional outline."""
    w, h = sketch.image.size
    fill = Image.new("RGBA", (w, h))
    fd = ImageDraw.Draw(fill)
    top_px, bottom_px = y0 * sketch.f, y1 * sketch.f
    for y in range(int(top_px), int(math.ceil(bottom_px)) + 1):
        t = 0 if bottom_px == top_px else min(1, max(0, (y - top_px) / (bottom_px - top_px)))
        fd.line([(0, y), (w, y)], fill=mix(top, bottom, t) + (255,))
    shape = Image.new("L", (w, h), 0)
    ImageDraw.Draw(shape).rounded_rectangle(sketch.box(x0, y0, x1, y1), radius=radius * sketch.f, fill=255)
    sketch.image.paste(fill, (0, 0), shape)
    if line:
        sketch.draw.rounded_rectangle(sketch.box(x0, y0, x1, y1), radius=radius * sketch.f, outline=line + (255,),
                                      width=sketch.width(line_width))


def solid(colour):
    return colour + (255,)


# ---- glyphs, each in the square (x, y) to (x + s, y + s) ------------------

def handset(k, x, y, s, colour):
    """A telephone receiver: earpiece at the upper left, mouthpiece at the lower right."""
    layer = Image.new("RGBA", k.image.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    c = solid(colour)
    # drawn upright, the handle bulging to the left, then turned
    d.arc(k.box(x + s * 0.26, y + s * 0.1, x + s * 0.86, y + s * 0.9), 95, 265, fill=c, width=k.width(s * 0.17))
    for top in (0.06, 0.7):
        d.rounded_rectangle(k.box(x + s * 0.44, y + s * top, x + s * 0.74, y + s * (top + 0.24)),
                            radius=s * 0.08 * k.f, fill=c)
    centre = ((x + s * 0.5) * k.f, (y + s * 0.5) * k.f)
    k.image.alpha_composite(layer.rotate(45, resample=Image.BICUBIC, center=centre))


def person(k, x, y, s, colour):
    d = k.draw
    d.ellipse(k.box(x + s * 0.3, y + s * 0.06, x + s * 0.7, y + s * 0.46), fill=solid(colour))
    d.pieslice(k.box(x + s * 0.1, y + s * 0.5, x + s * 0.9, y + s * 1.3), 180, 360, fill=solid(colour))


def sim_card(k, x, y, s, t):
    d = k.draw
    pts = [(x + s * 0.2, y + s * 0.08), (x + s * 0.62, y + s * 0.08), (x + s * 0.82, y + s * 0.28),
           (x + s * 0.82, y + s * 0.92), (x + s * 0.2, y + s * 0.92)]
    d.polygon([(px * k.f, py * k.f) for px, py in pts], fill=solid(t.sim))
    d.rounded_rectangle(k.box(x + s * 0.32, y + s * 0.44, x + s * 0.7, y + s * 0.8), radius=s * 0.06 * k.f,
                        fill=solid(t.chip))
    d.line(k.p(x + s * 0.32, y + s * 0.62, x + s * 0.7, y + s * 0.62), fill=solid(t.sim), width=k.width(s * 0.05))


def arrow(k, x, y, s, colour, inward, broken=False):
    """A diagonal arrow: inward points to the lower left, else to the upper right."""
    d = k.draw
    a, b = (x + s * 0.85, y + s * 0.15), (x + s * 0.2, y + s * 0.8)
    if not inward:
        a, b = b, a
    w = k.width(s * 0.16)
    d.line(k.p(a[0], a[1], b[0], b[1]), fill=solid(colour), width=w)
    # the head at b
    dx, dy = a[0] - b[0], a[1] - b[1]
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    h = s * 0.42
    p1 = (b[0] + ux * h - uy * h * 0.6, b[1] + uy * h + ux * h * 0.6)
    p2 = (b[0] + ux * h + uy * h * 0.6, b[1] + uy * h - ux * h * 0.6)
    d.polygon([(b[0] * k.f, b[1] * k.f), (p1[0] * k.f, p1[1] * k.f), (p2[0] * k.f, p2[1] * k.f)],
              fill=solid(colour))
    if broken:
        m = (x + s * 0.72, y + s * 0.72)
        r = s * 0.13
        d.line(k.p(m[0] - r, m[1] - r, m[0] + r, m[1] + r), fill=solid(colour), width=k.width(s * 0.1))
        d.line(k.p(m[0] - r, m[1] + r, m[0] + r, m[1] - r), fill=solid(colour), width=k.width(s * 0.1))


def mobile(k, x, y, s, t):
    d = k.draw
    d.rounded_rectangle(k.box(x + s * 0.28, y + s * 0.04, x + s * 0.72, y + s * 0.96), radius=s * 0.08 * k.f,
                        fill=solid(t.ink))
    d.rectangle(k.box(x + s * 0.34, y + s * 0.14, x + s * 0.66, y + s * 0.66), fill=solid(t.paper))
    d.ellipse(k.box(x + s * 0.45, y + s * 0.74, x + s * 0.55, y + s * 0.84), fill=solid(t.paper))


def briefcase(k, x, y, s, t):
    d = k.draw
    d.rounded_rectangle(k.box(x + s * 0.36, y + s * 0.14, x + s * 0.64, y + s * 0.4), radius=s * 0.05 * k.f,
                        outline=solid(t.ink), width=k.width(s * 0.08))
    d.rounded_rectangle(k.box(x + s * 0.08, y + s * 0.32, x + s * 0.92, y + s * 0.88), radius=s * 0.08 * k.f,
                        fill=solid(t.orange))
    d.line(k.p(x + s * 0.08, y + s * 0.56, x + s * 0.92, y + s * 0.56), fill=solid(t.ink), width=k.width(s * 0.05))


def house(k, x, y, s, t):
    d = k.draw
    d.polygon([(v * k.f) for v in (x + s * 0.5, y + s * 0.06, x + s * 0.96, y + s * 0.48, x + s * 0.04,
                                   y + s * 0.48)], fill=solid(t.red))
    d.rectangle(k.box(x + s * 0.18, y + s * 0.46, x + s * 0.82, y + s * 0.94), fill=solid(t.ink))
    d.rectangle(k.box(x + s * 0.42, y + s * 0.62, x + s * 0.58, y + s * 0.94), fill=solid(t.paper))


def bubble(k, x, y, s, t):
    d = k.draw
    d.rounded_rectangle(k.box(x + s * 0.04, y + s * 0.1, x + s * 0.96, y + s * 0.7), radius=s * 0.16 * k.f,
                        fill=solid(t.green))
    d.polygon([(v * k.f) for v in (x + s * 0.22, y + s * 0.6, x + s * 0.46, y + s * 0.66, x + s * 0.16,
                                   y + s * 0.92)], fill=solid(t.green))
    for i in range(3):
        cx = x + s * (0.3 + 0.2 * i)
        d.ellipse(k.box(cx - s * 0.06, y + s * 0.34, cx + s * 0.06, y + s * 0.46), fill=solid(t.paper))


def envelope(k, x, y, s, t):
    d = k.draw
    d.rectangle(k.box(x + s * 0.06, y + s * 0.2, x + s * 0.94, y + s * 0.82), fill=solid(t.paper),
                outline=solid(t.blue), width=k.width(s * 0.08))
    d.line(k.p(x + s * 0.08, y + s * 0.24, x + s * 0.5, y + s * 0.56, x + s * 0.92, y + s * 0.24),
           fill=solid(t.blue), width=k.width(s * 0.08), joint="curve")


def globe(k, x, y, s, t):
    d = k.draw
    w = k.width(s * 0.07)
    d.ellipse(k.box(x + s * 0.06, y + s * 0.06, x + s * 0.94, y + s * 0.94), fill=solid(t.paper),
              outline=solid(t.blue), width=w)
    d.ellipse(k.box(x + s * 0.3, y + s * 0.06, x + s * 0.7, y + s * 0.94), outline=solid(t.blue), width=w)
    d.line(k.p(x + s * 0.06, y + s * 0.5, x + s * 0.94, y + s * 0.5), fill=solid(t.blue), width=w)
    d.line(k.p(x + s * 0.5, y + s * 0.06, x + s * 0.5, y + s * 0.94), fill=solid(t.blue), width=w)


def pencil(k, x, y, s, t):
    d = k.draw
    pts = [(0.78, 0.06), (0.94, 0.22), (0.34, 0.82), (0.1, 0.9), (0.18, 0.66)]
    d.polygon([((x + s * a) * k.f, (y + s * b) * k.f) for a, b in pts], fill=solid(t.orange),
              outline=solid(t.ink), width=k.width(s * 0.05))
    d.polygon([((x + s * a) * k.f, (y + s * b) * k.f) for a, b in [(0.1, 0.9), (0.14, 0.76), (0.24, 0.86)]],
              fill=solid(t.ink))


def trash(k, x, y, s, t):
    d = k.draw
    d.rectangle(k.box(x + s * 0.14, y + s * 0.16, x + s * 0.86, y + s * 0.26), fill=solid(t.red))
    d.rectangle(k.box(x + s * 0.38, y + s * 0.06, x + s * 0.62, y + s * 0.16), fill=solid(t.red))
    d.polygon([(v * k.f) for v in (x + s * 0.2, y + s * 0.3, x + s * 0.8, y + s * 0.3, x + s * 0.72, y + s * 0.94,
                                   x + s * 0.28, y + s * 0.94)], fill=solid(t.red))
    for i in range(3):
        lx = x + s * (0.36 + 0.14 * i)
        d.line(k.p(lx, y + s * 0.4, lx, y + s * 0.84), fill=solid(t.paper), width=k.width(s * 0.05))


def backspace(k, x, y, s, colour, cross):
    d = k.draw
    pts = [(0.04, 0.5), (0.32, 0.16), (0.96, 0.16), (0.96, 0.84), (0.32, 0.84)]
    d.polygon([((x + s * a) * k.f, (y + s * b) * k.f) for a, b in pts], fill=solid(colour))
    w = k.width(s * 0.09)
    d.line(k.p(x + s * 0.46, y + s * 0.32, x + s * 0.78, y + s * 0.68), fill=solid(cross), width=w)
    d.line(k.p(x + s * 0.46, y + s * 0.68, x + s * 0.78, y + s * 0.32), fill=solid(cross), width=w)


def triangle(k, x, y, s, colour, direction):
    c = {"up": [(0.5, 0.28), (0.82, 0.7), (0.18, 0.7)], "down": [(0.5, 0.72), (0.82, 0.3), (0.18, 0.3)],
         "left": [(0.28, 0.5), (0.7, 0.18), (0.7, 0.82)], "right": [(0.72, 0.5), (0.3, 0.18), (0.3, 0.82)]}
    k.draw.polygon([((x + s * a) * k.f, (y + s * b) * k.f) for a, b in c[direction]], fill=solid(colour))


# ---- writing ---------------------------------------------------------------

def save_bmp(image, path):
    image.convert("RGB").save(path, "BMP")


def write(folder, name, scale, image, mask=None, backdrop=(255, 255, 255)):
    """mask None: opaque; "alpha": an _8 map; "cut": a _1 mask (edges flattened on the backdrop)."""
    suffix = "" if scale == 1 else "_x%d" % scale
    base = os.path.join(folder, name + suffix)
    alpha = image.getchannel("A")
    if mask == "alpha":
        save_bmp(Image.merge("RGB", (alpha, alpha, alpha)), base + "_8.bmp")
        flat = Image.new("RGBA", image.size, backdrop + (255,))
        flat.alpha_composite(Image.merge("RGBA", image.split()[:3] + (Image.new("L", image.size, 255),)))
        save_bmp(Image.composite(flat, Image.new("RGBA", image.size, backdrop + (255,)), alpha.point(
            lambda a: 255 if a else 0)), base + ".bmp")
        return
    flat = Image.new("RGBA", image.size, backdrop + (255,))
    flat.alpha_composite(image)
    if mask == "cut":
        shows = alpha.point(lambda a: 255 if a >= 128 else 0)
        save_bmp(Image.merge("RGB", (shows, shows, shows)), base + "_1.bmp")
        # where the mask hides the image, the image must be white
        flat = Image.composite(flat, Image.new("RGBA", image.size, (255, 255, 255, 255)), shows)
    save_bmp(flat, base + ".bmp")


def both_scales(folder, name, width, height, paint, mask=None, backdrop=(255, 255, 255)):
    for scale in (1, 2):
        k = Sketch(width, height, scale)
        paint(k)
        write(folder, name, scale, k.result(), mask, backdrop)


# ---- the pictures of one main skin ------------------------------------------

def main_skin(folder, t, rounded):
    r = 4 if rounded else 1
    os.makedirs(folder, exist_ok=True)
    pic = lambda name, w, h, paint, mask=None, backdrop=t.back_bottom: both_scales(folder, name, w, h, paint, mask,
                                                                                   backdrop)
    pic("back", 8, 32, lambda k: gradient(k, 0, 0, 8, 32, t.back_top, t.back_bottom))
    pic("bar", 8, 24, lambda k: (gradient(k, 0, 0, 8, 23, t.bar_top, t.bar_bottom),
                                 gradient(k, 0, 23, 8, 24, t.bar_line, t.bar_line)))
    pic("field", 16, 18, lambda k: gradient(k, 0.5, 0.5, 15.5, 17.5, t.field, t.field, r - 0.5 if rounded else 0,
                                            t.field_line), "cut", t.bar_bottom)
    pic("field_sel", 16, 18, lambda k: gradient(k, 0.5, 0.5, 15.5, 17.5, t.field_sel, t.field_sel,
                                                r - 0.5 if rounded else 0, t.field_sel_line, 1.5), "cut", t.bar_bottom)
    for name, fore, back_top, back_bottom in (("tool_call", t.green, t.key_top, t.key_bottom),
                                             ("tool_call_down", (255, 255, 255), t.key_down_top, t.key_down_bottom)):
        pic(name, 24, 20, lambda k, f=fore, a=back_top, b=back_bottom: (
            gradient(k, 0.5, 0.5, 23.5, 19.5, a, b, r, t.key_line), handset(k, 5, 3, 14, f)), "cut", t.bar_bottom)
    for name, fore, back_top, back_bottom in (("tool_erase", t.ink, t.key_top, t.key_bottom),
                                             ("tool_erase_down", (255, 255, 255), t.key_down_top, t.key_down_bottom)):
        pic(name, 24, 20, lambda k, f=fore, a=back_top, b=back_bottom: (
            gradient(k, 0.5, 0.5, 23.5, 19.5, a, b, r, t.key_line),
            backspace(k, 5, 3, 14, f, a)), "cut", t.bar_bottom)
    # rows of the lists and the boxes behind matched letters
    pic("row", 8, 16, lambda k: (gradient(k, 0, 0, 8, 16, t.row, t.row), gradient(k, 0, 15, 8, 16, t.row_line,
                                                                                  t.row_line)))
    pic("row_odd", 8, 16, lambda k: (gradient(k, 0, 0, 8, 16, t.row_odd, t.row_odd),
                                     gradient(k, 0, 15, 8, 16, t.row_line, t.row_line)))
    pic("row_sel", 8, 16, lambda k: gradient(k, 0, 0, 8, 16, t.sel_top, t.sel_bottom))
    pic("row_hot", 8, 16, lambda k: gradient(k, 0, 0, 8, 16, t.hot, t.hot))
    pic("match", 8, 12, lambda k: gradient(k, 0.25, 0.25, 7.75, 11.75, t.match, t.match, 2.5 if rounded else 0,
                                           t.match_line), "cut", t.row)
    pic("match_sel", 8, 12, lambda k: gradient(k, 0.25, 0.25, 7.75, 11.75, t.match_sel, t.match_sel,
                                               2.5 if rounded else 0, t.match_sel_line), "cut", t.sel_bottom)
    # the kinds of entry, drawn over the row's first cell
    pic("kind_outlook", 16, 16, lambda k: person(k, 2, 2, 12, t.person), "alpha", t.row)
    pic("kind_sim", 16, 16, lambda k: sim_card(k, 1, 1, 14, t), "alpha", t.row)
    pic("kind_missed", 16, 16, lambda k: arrow(k, 2, 2, 12, t.red, True, True), "alpha", t.row)
    pic("kind_incoming", 16, 16, lambda k: arrow(k, 2, 2, 12, t.green, True), "alpha", t.row)
    pic("kind_outgoing", 16, 16, lambda k: arrow(k, 2, 2, 12, t.blue, False), "alpha", t.row)
    # keypad keys: released, held, disabled, and the mode key of the joystick panel
    for name, a, b, line in (("key", t.key_top, t.key_bottom, t.key_line),
                             ("key_down", t.key_down_top, t.key_down_bottom, t.key_down_line),
                             ("key_off", t.key_off_top, t.key_off_bottom, t.key_off_line),
                             ("key_enter", t.enter_top, t.enter_bottom, t.enter_line)):
        pic(name, 16, 16, lambda k, a=a, b=b, line=line: gradient(k, 0.5, 0.5, 15.5, 15.5, a, b, r, line),
            "cut", t.back_bottom)
    pic("letter", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.field, t.field, r, t.field_line, 1.2),
        "cut", t.back_bottom)
    pic("letter_on", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.field_sel, t.field_sel, r,
                                                t.field_sel_line, 1.5), "cut", t.back_bottom)
    # the actions panel and its icons (the icon cell is half again as wide as high)
    pic("panel", 16, 16, lambda k: gradient(k, 0.5, 0.5, 15.5, 15.5, t.panel_top, t.panel_bottom, r + 1,
                                            t.panel_line, 1.5), "cut", t.back_bottom)
    pic("title", 8, 20, lambda k: gradient(k, 0, 0, 8, 20, t.bar_top, t.bar_bottom))
    icons = (("act_mobile", lambda k: mobile(k, 8, 3, 14, t)), ("act_work", lambda k: briefcase(k, 8, 3, 14, t)),
             ("act_home", lambda k: house(k, 8, 3, 14, t)), ("act_phone", lambda k: handset(k, 8, 3, 14, t.green)),
             ("act_sms", lambda k: bubble(k, 8, 3, 14, t)), ("act_mail", lambda k: envelope(k, 8, 3, 14, t)),
             ("act_web", lambda k: globe(k, 8, 3, 14, t)), ("act_edit", lambda k: pencil(k, 8, 3, 14, t)),
             ("act_delete", lambda k: trash(k, 8, 3, 14, t)))
    for name, paint in icons:
        pic(name, 30, 20, paint, "alpha", t.row)
    # scroll bars: arrows, track and thumb, vertical and horizontal
    for direction in ("up", "down", "left", "right"):
        pic("sb_" + direction, 10, 10, lambda k, d=direction: (
            gradient(k, 0, 0, 10, 10, t.arrow_back, t.arrow_back), triangle(k, 0, 0, 10, t.arrow, d)))
    pic("sb_track", 10, 10, lambda k: (gradient(k, 0, 0, 10, 10, t.track, t.track),
                                       gradient(k, 0, 0, 1, 10, t.track_line, t.track_line)))
    pic("sb_thumb", 10, 12, lambda k: gradient(k, 1, 0.5, 9, 11.5, t.thumb_top, t.thumb_bottom, 3 if rounded else 0,
                                               t.thumb_line), "cut", t.track)
    pic("sb_track_h", 10, 10, lambda k: (gradient(k, 0, 0, 10, 10, t.track, t.track),
                                         gradient(k, 0, 0, 10, 1, t.track_line, t.track_line)))
    pic("sb_thumb_h", 12, 10, lambda k: gradient(k, 0.5, 1, 11.5, 9, t.thumb_top, t.thumb_bottom,
                                                 3 if rounded else 0, t.thumb_line), "cut", t.track)
    # the SIM entry form: its fields and buttons
    edit_pictures(pic, t, r)


def edit_pictures(pic, t, r):
    pic("edit", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.field, t.field, r, t.field_line), "cut",
        t.back_bottom)
    pic("edit_focus", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.field, t.field, r, t.sel_bottom, 1.6),
        "cut", t.back_bottom)
    pic("edit_sel", 8, 8, lambda k: gradient(k, 0, 0, 8, 8, t.sel_top, t.sel_bottom))
    pic("button", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.key_top, t.key_bottom, r, t.key_line),
        "cut", t.back_bottom)
    pic("button_down", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.key_down_top, t.key_down_bottom, r,
                                                  t.key_down_line), "cut", t.back_bottom)
    pic("button_off", 16, 20, lambda k: gradient(k, 0.5, 0.5, 15.5, 19.5, t.key_off_top, t.key_off_bottom, r,
                                                 t.key_off_line), "cut", t.back_bottom)


# ---- the dialogs skin and the logos ------------------------------------------

def telvaro_logo(k, x, y, s, t):
    gradient(k, x + s * 0.04, y + s * 0.04, x + s * 0.96, y + s * 0.96, t.bar_top, t.bar_bottom, s * 0.22)
    # a magnifier over a handset: finding and dialling
    handset(k, x + s * 0.12, y + s * 0.3, s * 0.5, (255, 255, 255))
    d = k.draw
    cx, cy, rr = x + s * 0.6, y + s * 0.4, s * 0.2
    d.ellipse(k.box(cx - rr, cy - rr, cx + rr, cy + rr), outline=solid(t.match), width=k.width(s * 0.07))
    d.line(k.p(cx + rr * 0.7, cy + rr * 0.7, x + s * 0.86, y + s * 0.8), fill=solid(t.match),
           width=k.width(s * 0.09))


def dialogs_skin(folder, t):
    os.makedirs(folder, exist_ok=True)
    pic = lambda name, w, h, paint, mask=None, backdrop=t.back_bottom: both_scales(folder, name, w, h, paint, mask,
                                                                                   backdrop)
    # a form's background is opaque: the window shows whatever it does not cover
    pic("dialog", 24, 24, lambda k: gradient(k, 0, 0, 24, 24, t.panel_top, t.panel_bottom, 0, t.panel_line, 1.5))
    pic("caption", 16, 22, lambda k: gradient(k, 1, 1, 15, 30, t.bar_top, t.bar_bottom, 5), "cut", t.panel_top)
    pic("focus", 16, 16, lambda k: k.draw.rounded_rectangle(k.box(0.5, 0.5, 15.5, 15.5), radius=4 * k.f,
                                                            outline=solid(t.orange), width=k.width(1.5)), "alpha",
        t.panel_top)
    pic("logo", 48, 48, lambda k: telvaro_logo(k, 0, 0, 48, t), "alpha", t.panel_top)
    for name, paint in (("icon_question", lambda k: question(k, 0, 0, 32, t)),
                        ("icon_info", lambda k: info(k, 0, 0, 32, t))):
        pic(name, 32, 32, paint, "alpha", t.panel_top)
    edit_pictures(pic, t, 4)


def question(k, x, y, s, t):
    d = k.draw
    d.ellipse(k.box(x + s * 0.06, y + s * 0.06, x + s * 0.94, y + s * 0.94), fill=solid(t.blue))
    d.arc(k.box(x + s * 0.34, y + s * 0.2, x + s * 0.66, y + s * 0.52), 180, 90, fill=solid((255, 255, 255)),
          width=k.width(s * 0.09))
    d.line(k.p(x + s * 0.5, y + s * 0.5, x + s * 0.5, y + s * 0.62), fill=solid((255, 255, 255)),
           width=k.width(s * 0.09))
    d.ellipse(k.box(x + s * 0.45, y + s * 0.7, x + s * 0.55, y + s * 0.8), fill=solid((255, 255, 255)))


def info(k, x, y, s, t):
    d = k.draw
    d.ellipse(k.box(x + s * 0.06, y + s * 0.06, x + s * 0.94, y + s * 0.94), fill=solid(t.green))
    d.ellipse(k.box(x + s * 0.44, y + s * 0.2, x + s * 0.56, y + s * 0.32), fill=solid((255, 255, 255)))
    d.rectangle(k.box(x + s * 0.44, y + s * 0.4, x + s * 0.56, y + s * 0.78), fill=solid((255, 255, 255)))


def qorn(k, x, y, h, colour):
    """The maker's word mark, four letters of strokes, h high."""
    d, w = k.draw, k.width(h * 0.16)
    c = solid(colour)
    step = h * 0.95
    # Q
    d.ellipse(k.box(x, y, x + h * 0.8, y + h), outline=c, width=w)
    d.line(k.p(x + h * 0.5, y + h * 0.66, x + h * 0.84, y + h * 1.0), fill=c, width=w)
    x += step
    # O
    d.ellipse(k.box(x, y, x + h * 0.8, y + h), outline=c, width=w)
    x += step
    # R
    d.line(k.p(x + h * 0.08, y, x + h * 0.08, y + h), fill=c, width=w)
    d.arc(k.box(x - h * 0.2, y + h * 0.04, x + h * 0.68, y + h * 0.54), 270, 90, fill=c, width=w)
    d.line(k.p(x + h * 0.08, y + h * 0.08, x + h * 0.26, y + h * 0.08), fill=c, width=w)
    d.line(k.p(x + h * 0.08, y + h * 0.5, x + h * 0.26, y + h * 0.5), fill=c, width=w)
    d.line(k.p(x + h * 0.3, y + h * 0.5, x + h * 0.7, y + h), fill=c, width=w)
    x += step * 0.9
    # N
    d.line(k.p(x + h * 0.08, y, x + h * 0.08, y + h), fill=c, width=w)
    d.line(k.p(x + h * 0.08, y, x + h * 0.7, y + h), fill=c, width=w)
    d.line(k.p(x + h * 0.7, y, x + h * 0.7, y + h), fill=c, width=w)


def logo_image(width, height, t):
    k = Sketch(width, height, 1)
    gradient(k, 0, 0, width, height, (255, 255, 255), (232, 238, 246), height * 0.2, t.panel_line)
    h = height * 0.56
    qorn(k, (width - h * 3.6) / 2, (height - h) / 2, h, t.bar_bottom)
    # the about form's background behind the rounded corners
    flat = Image.new("RGBA", k.size, t.panel_top + (255,))
    flat.alpha_composite(k.result())
    return flat


def logos(path, t):
    # The about form shows the medium logo where it fits its logo frame and
    # the small one elsewhere; logos are not scaled with the skin, so the
    # small one fills the frame at scale 1 and the medium one at scale 2.
    entries = {"QORN_LOGO_S.bmp": logo_image(144, 48, t), "QORN_LOGO_M.bmp": logo_image(288, 96, t)}
    with zipfile.ZipFile(path + ".new", "w", zipfile.ZIP_STORED) as archive:
        for name, image in entries.items():
            temp = path + "." + name
            save_bmp(image, temp)
            archive.write(temp, name)
            os.remove(temp)
    os.replace(path + ".new", path)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_pictures.py OUTPUT_FOLDER")
    out = sys.argv[1]
    main_skin(os.path.join(out, "default"), LIGHT, True)
    main_skin(os.path.join(out, "graphite"), DARK, False)
    dialogs_skin(os.path.join(out, "dialogs"), LIGHT)
    logos(os.path.join(out, "fun"), LIGHT)


if __name__ == "__main__":
    main()
