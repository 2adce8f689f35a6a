#!/usr/bin/env python3
"""Writes the soak's headless script: a long colouring session in four equal quarters.

Each opening of a page is a visit: some fills (a new colour each), a pinch, a pan and a pinch
back, brush strokes, stamps and texts, and on every fourth visit an undo run; then the user leaves
and the drawing is saved. A small pool of pages is opened fresh once and then reopened from their
saves and cleared, so the data folder and each drawing hold no more after the first visits, and
the resident size of later quarters can be compared with the first. Every visit ends with
`dump visit-NNN.json` (the soak tool adds up their counts), every quarter with
`dump quarter-N.json` followed by a second of frames, during which the soak tool reads the
resident size. Choices are seeded, so one seed gives one script.
"""
import argparse
import random
import sys

# Pages of every kind; visits cycle through them.
POOL = ["mandala_simple_01", "mandala_medium_07", "mandala_complex_03", "flower_02", "animal_04",
        "mandala_simple_14", "mandala_medium_31", "mandala_complex_09", "flower_11", "animal_17"]

# Places on a 1080 x 1920 screen, scaled to the screen the soak runs on: the drawing lies between
# the top bar and the colour bar, and is centred on (540, 1072).
TAP_X = (40, 1040)
TAP_Y = (420, 1740)
CENTRE = (540, 1072)
FONT_BAR_Y = 272
UNDO_VISIT_EVERY = 4
UNDO_RUN = 100
SCALE = 1.0


def px(value):
    return round(value * SCALE)


def tap(rng):
    return px(rng.randint(*TAP_X)), px(rng.randint(*TAP_Y))


def fills(rng, count):
    lines = []
    for _ in range(count):
        lines.append("select-colour %d %d %d" % (rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255)))
        lines.append("tap %d %d" % tap(rng))
    return lines


def strokes(rng, count):
    lines = ["tap-button Brush", "frames 3"]
    for _ in range(count):
        (x1, y1), (x2, y2) = tap(rng), tap(rng)
        lines.append("drag %d %d %d %d 0.1" % (x1, y1, x2, y2))
    return lines + ["tap-button Fill", "frames 3"]


def pinch_and_pan(rng):
    x, y = tap(rng)
    centre = "%d %d" % (px(CENTRE[0]), px(CENTRE[1]))
    return ["pinch %s %d %d 0.2" % (centre, px(200), px(500)), "frames 3",
            "drag %d %d %d %d 0.1" % (x, y, x + px(rng.randint(-200, 200)), y + px(rng.randint(-200, 200))),
            "pinch %s %d %d 0.2" % (centre, px(500), px(150)), "frames 3"]


def stamp(rng):
    """A stamp from the stamp bar (the first one showing: the bar scrolls), sometimes flipped."""
    lines = ["tap-button Stamp", "wait 0.5", 'tap-button "General stamps_*"', "frames 3"]  # the bar slides in
    if rng.random() < 0.3:
        lines += ["tap-button FlipX", "frames 2"]
    return lines + ["tap-button Fill", "frames 3"]


def text(rng):
    """A text in the font under the middle of the font bar (it scrolls, so which font varies), with words typed in."""
    return ["tap-button Text", "wait 0.5", "tap %d %d" % (px(540), px(FONT_BAR_Y)), "frames 3",
            'type "Soak %d"' % rng.randint(0, 9999), "key enter", "frames 2", "tap-button Fill", "frames 3"]


def decorations(rng, count):
    """Stamps and texts in turn."""
    lines = []
    for i in range(count):
        lines += stamp(rng) if i % 2 == 0 else text(rng)
    return lines


def visit(rng, number, args):
    page = POOL[number % len(POOL)]
    undo_visit = number % UNDO_VISIT_EVERY == UNDO_VISIT_EVERY - 1
    # An undo visit has the steps for its undo run; the others share the rest of the fills.
    fill_count = UNDO_RUN - args.strokes_per_visit if undo_visit else args.fills_per_visit
    lines = ["# visit %d: %s" % (number + 1, page)]
    if number < len(POOL):
        lines.append("open-page " + page)
    else:
        # The saved drawing, stamps and texts are read back, then cleared, so every visit ends with
        # as much on the drawing as the same visit in the first quarter.
        lines += ["open-saved " + page, "tap-button Clear", "wait 0.5", "tap-button ConfirmClear", "wait 0.5"]
    half = fill_count // 2
    lines += fills(rng, half)
    lines += pinch_and_pan(rng)
    lines += fills(rng, fill_count - half)
    lines += strokes(rng, args.strokes_per_visit)
    lines += decorations(rng, (args.decorations * (number + 1)) // args.visits - (args.decorations * number) // args.visits)
    lines.append("wait 0.5")  # the last fill's fade ends before the dump counts it
    lines.append("dump visit-%03d.json" % (number + 1))
    if undo_visit:
        lines += ["key undo"] * UNDO_RUN
    lines += ["key back", "wait 0.5"]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", help="the script file to write, - for stdout")
    parser.add_argument("--visits", type=int, default=200, help="page openings and savings (a multiple of 4)")
    parser.add_argument("--strokes-per-visit", type=int, default=5)
    parser.add_argument("--decorations", type=int, default=500, help="stamps and texts over the whole soak")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--width", type=int, default=1080, help="the screen's width (its height is 16:9 of it)")
    args = parser.parse_args()
    global SCALE
    SCALE = args.width / 1080
    if args.visits <= 0 or args.visits % 4:
        parser.error("--visits must be a positive multiple of 4")
    # Undo visits take UNDO_RUN fills and strokes, the others share what is left of 50 a visit.
    undo_visits = args.visits // UNDO_VISIT_EVERY
    total_fills = 50 * args.visits
    undo_fills = undo_visits * (UNDO_RUN - args.strokes_per_visit)
    args.fills_per_visit = (total_fills - undo_fills) // (args.visits - undo_visits)

    rng = random.Random(args.seed)
    lines = ["# The soak: %d visits, written by tools/soak/make-soak-script.py --seed %d" % (args.visits, args.seed),
             "frames 30"]
    quarter = args.visits // 4
    for number in range(args.visits):
        lines += visit(rng, number, args)
        if (number + 1) % quarter == 0:
            lines += ["dump quarter-%d.json" % ((number + 1) // quarter), "wait 1"]
    text = "\n".join(lines) + "\n"
    if args.out == "-":
        sys.stdout.write(text)
    else:
        with open(args.out, "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
