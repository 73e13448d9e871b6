#!/usr/bin/env python3
"""Writes the moving tracks of the Sensations creatures' and the story monarch's
controllers from their scenes' rest poses: wings beat about their roots, heads
dip about the neck, legs swing about the hip, bodies bob. Run from the
repository root after changing a creature's parts; the controllers are
committed, so the build never runs this."""
import math

from creature_motion import Grow, Shift, Turn, bump, const, keys, point, rest_pose, wave, write

S = "scenes/Sensations/"
C = "assets/controllers/"


def like(pose, *prefixes, but=()):
    return [n for n in pose if n.startswith(prefixes) and n not in but]


def hip(pose, name):
    """The end of a limb part nearer the body's middle line (x-z)."""
    ends = [point(pose, name, [0, s, 0]) for s in (-0.5, 0.5)]
    return min(ends, key=lambda p: math.hypot(p[0], p[2]))


def side(name):
    return 1 if ("Left" in name) else -1


def legs_walk(pose, groups, amp, cycles=1, lift=0.0):
    """Each leg (its parts) swings forward and back about the y axis at its hip,
    raised by `lift` degrees while it swings forward; groups alternate half a
    cycle apart."""
    moves = []
    for g, names in enumerate(groups):
        for leg in names:
            parts = like(pose, leg)
            base = hip(pose, parts[0])
            out = [pose[parts[0]]["pos"][i] - base[i] for i in range(3)]
            raised = lambda t, g=g: lift * max(0.0, math.sin(2 * math.pi * (cycles * t + 0.5 * g)))
            if abs(out[2]) >= abs(out[0]):  # a leg reaching out along z rises by a turn about x
                turn = Turn(parts, base, y=wave(amp, cycles, 0.5 * g), x=lambda t, r=raised, s=-math.copysign(1, out[2]): s * r(t))
            else:
                turn = Turn(parts, base, y=wave(amp, cycles, 0.5 * g), z=lambda t, r=raised, s=math.copysign(1, out[0]): s * r(t))
            moves.append(turn)
    return moves


def quad_walk(pose, amp=28, cycles=1):
    """Four legs swinging forward and back (about z, since the body runs along x)."""
    moves = []
    for leg, g in (("FrontLeftLeg", 0), ("BackRightLeg", 0), ("FrontRightLeg", 1), ("BackLeftLeg", 1)):
        parts = like(pose, leg)
        top = point(pose, parts[0], [0, -0.5, 0])
        top = max(top, point(pose, parts[0], [0, 0.5, 0]), key=lambda p: p[1])
        moves.append(Turn(parts, top, z=wave(amp, cycles, 0.5 * g)))
    return moves


def everything(pose, but=()):
    return [n for n in pose if n not in but]


# --- the cobra: the head end rises from the coils, -z forward -----------------------
def cobra():
    scene = S + "Cobra/01 - ARCobra.yaml"
    p = rest_pose(scene, "Cobra")
    neck = like(p, "Neck2", "Neck3", "Hood", "Head", "LeftEye", "RightEye", "Tongue")
    base = [0, 0.01, -0.022]
    coils = like(p, "Coil", "TailTip")
    flick = Grow(["Tongue"], y=lambda t: 0.4 + 0.6 * abs(math.sin(2 * math.pi * 4 * t)))
    write(C + "cobra.yaml", p, {
        "idle": [flick, Turn(neck, base, z=wave(10), x=wave(4, 2)), Shift(neck, y=wave(0.0015, 2))],
        "terrified": ([Grow(["Hood"], x=wave(0.1, 3, base=1.35)), Grow(like(p, "HoodMark"), x=1.3),
                       Turn(neck, base, x=keys((0, 0), (0.2, 18), (1, 18)), z=wave(6, 6)), Shift(neck, y=0.012)], 36),
        "attack": [Grow(["Hood"], x=keys((0, 1), (0.2, 1.4), (0.8, 1.4), (1, 1))),
                   Turn(neck, base, x=keys((0, 0), (0.25, 22), (0.45, -35), (0.7, -35), (1, 0)))],
        "crawl2": ([Shift([c], x=wave(0.004, 1, i / 6)) for i, c in enumerate(coils)]
                   + [flick, Turn(neck, base, z=wave(14)), Shift(neck, x=wave(0.004, 1, 0.1))], 16),
    })


# --- the dragon: +x forward, wings on its back --------------------------------------------
def dragon():
    p = rest_pose(S + "Dragon/01 - ARDragon.yaml", "Dragon")
    head = like(p, "Head", "Snout", "LeftNostril", "RightNostril", "LeftEye", "RightEye", "LeftHorn", "RightHorn")
    neck_base = [0.02, 0.04, 0]
    tail = like(p, "Tail")
    tail_base = [-0.024, 0.027, 0]
    lw, rw = p["LeftWing"]["pos"], p["RightWing"]["pos"]  # wing shapes: the root is the object's place
    legs = like(p, "FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg")

    def wings(angle):
        return [Turn(["LeftWing"], lw, x=lambda t: -angle(t)), Turn(["RightWing"], rw, x=angle)]

    sway = Turn(tail, tail_base, y=wave(15))
    breathe = Shift(everything(p, legs + ["FireGlow"]), y=wave(0.001))
    write(C + "dragon.yaml", p, {
        "idle": wings(wave(8)) + [sway, breathe, Turn(head + ["Neck"], neck_base, z=wave(5, 1, 0.25))],
        "walk": quad_walk(p, 25) + wings(wave(4, 2)) + [Turn(tail, tail_base, y=wave(18)),
                                                      Shift(everything(p, ["FireGlow"]), y=bump(0.002, 2)),
                                                      Turn(head, neck_base, z=wave(6, 2))],
        "bite": [Turn(head + ["Neck"], neck_base, z=keys((0, 0), (0.3, 18), (0.5, -22), (0.7, -22), (1, 0))),
                 Shift(head, x=keys((0, 0), (0.45, 0.008), (0.7, 0.008), (1, 0)))] + wings(keys((0, 0), (0.4, 20), (1, 0))),
        "breathFire": [Turn(head + ["Neck"], neck_base, z=keys((0, 0), (0.12, 22), (0.25, -12), (0.85, -12), (1, 0))),
                       Shift(head, x=keys((0, 0), (0.25, 0.004), (0.85, 0.004), (1, 0)))]
                      + wings(keys((0, 0), (0.2, 30), (0.85, 30), (1, 0))) + [sway],
        "fly": wings(wave(50, 1, 0.25, base=5)) + [
            Turn(tail, tail_base, z=wave(-8, 1, 0.5, base=-10)),
            Turn(legs, [0, 0.02, 0], z=const(0)), Grow(legs, y=0.6),
            Shift(everything(p, ["FireGlow"]), y=wave(0.004, 1, 0.75, base=0.025))],
        "sleep": [Turn(head + ["Neck"], neck_base, z=wave(3, 1, 0, -28)), Shift(head, y=-0.008)] + wings(wave(6, 1, 0, -10))
                 + [Grow(["Body", "Belly"], y=wave(0.08, 1, base=1.0)), Turn(tail, tail_base, y=wave(6, 1, 0, 40))],
    })


# --- the hummingbird: +x forward, wings on its shoulders ----------------------------------
def hummingbird():
    p = rest_pose(S + "HummingBird/01 - ARHummingBird.yaml", "HummingBird")
    lw, rw = p["LeftWing"]["pos"], p["RightWing"]["pos"]  # kit wings: the root is the object's place
    head = like(p, "Head", "LeftEye", "RightEye", "Beak")
    bird = everything(p)
    centre = [0, 0.036, 0]

    def wings(amp, cycles, base=0.0):
        return [Turn(["LeftWing"], lw, x=wave(-amp, cycles, 0.25, -base)), Turn(["RightWing"], rw, x=wave(amp, cycles, 0.25, base))]

    write(C + "hummingbird.yaml", p, {
        "idle": [Turn(head, [0.012, 0.042, 0], y=keys((0, 0), (0.2, 25), (0.5, 25), (0.7, -20), (0.9, -20), (1, 0))),
                 Shift(bird, y=wave(0.0008, 2))] + wings(4, 2),
        "takeoff": (wings(55, 4, 10) + [Shift(bird, y=keys((0, 0), (1, 0.02)))], 48),
        "fly": (wings(55, 2, 10) + [Shift(bird, y=wave(0.002, 1, 0, 0.02))], 24),
        # the beats die down into the small fanning that rest starts with
        "landing": ([Turn(["LeftWing"], lw, x=lambda t: -(8 * (1 - t) + (45 * (1 - t) + 4 * t) * math.cos(8 * math.pi * t))),
                     Turn(["RightWing"], rw, x=lambda t: 8 * (1 - t) + (45 * (1 - t) + 4 * t) * math.cos(8 * math.pi * t)),
                     Shift(bird, y=keys((0, 0.02), (1, 0)))], 48),
        "feedinplace": (wings(55, 2, 10) + [Turn(bird, centre, z=-15), Shift(bird, y=0.02, x=wave(0.003, 1))], 24),
    })


# --- the kitten: +x forward ----------------------------------------------------------------
def kitten():
    p = rest_pose(S + "Kitten/01 - ARKitten.yaml", "Kitten")
    head = like(p, "Head", "LeftEar", "RightEar", "LeftEye", "RightEye", "Nose", "LeftWhisker", "RightWhisker")
    neck = [0.02, 0.03, 0]
    tail_base = [-0.022, 0.03, 0]
    cat = everything(p)
    tail = Turn(["Tail"], tail_base, x=wave(25))
    write(C + "kitten.yaml", p, {
        "IdleTwo": [tail, Turn(head, neck, x=wave(8)), Grow(["Body", "Chest"], y=wave(0.04, 2, base=1))],
        "takeoff": [Shift(cat, y=keys((0, 0), (0.2, -0.004), (0.55, 0.025), (1, 0))),
                    Turn(cat, [0, 0.02, 0], z=keys((0, 0), (0.3, 15), (0.7, -8), (1, 0))), tail],
        "eat": [Turn(head, neck, z=bump(-30, 2)), Shift(head, y=bump(-0.004, 2)), tail],
        "landing": [Shift(cat, y=keys((0, 0.02), (0.7, -0.002), (1, 0))),
                    Turn(like(p, "Front", "Back"), [0, 0.012, 0], z=keys((0, 10), (0.7, 0), (1, 0)))],
        "walk": quad_walk(p, 28) + [Shift(cat, y=bump(0.0015, 2)), Turn(head, neck, z=wave(5, 2)), tail],
    })


# --- the ladybug: -z forward; flight wings open from under the shell ------------------------
def ladybug():
    p = rest_pose(S + "LadyBug/01 - ARLadyBug.yaml", "LadyBug")
    bug = everything(p, ["LeftFlyWing", "RightFlyWing"])
    legs = like(p, "LeftLeg", "RightLeg")
    ant = like(p, "LeftAntenna", "RightAntenna")
    shell = like(p, "Shell", "WingLine", "Spot")
    lw, rw = [-0.003, 0.019, -0.006], [0.003, 0.019, -0.006]
    flyers = ["LeftFlyWing", "RightFlyWing"]
    every_bug = everything(p)

    def open_wings(amount, flap_amp, cycles):
        # the wings unfold outward from their roots by the shell's middle line
        return [Grow(flyers, x=lambda t: 1 + 9 * amount(t), y=lambda t: 1 + 3 * amount(t), z=lambda t: 1 + 8 * amount(t)),
                Shift(["LeftFlyWing"], x=lambda t: -0.0072 * amount(t)), Shift(["RightFlyWing"], x=lambda t: 0.0072 * amount(t)),
                Turn(["LeftFlyWing"], lw, z=lambda t: flap_amp(t) * math.sin(2 * math.pi * cycles * t)),
                Turn(["RightFlyWing"], rw, z=lambda t: -flap_amp(t) * math.sin(2 * math.pi * cycles * t)),
                Turn(shell, [0, 0.02, 0.01], x=lambda t: -12 * amount(t))]

    walk_groups = [("LeftLeg1", "RightLeg2", "LeftLeg3"), ("RightLeg1", "LeftLeg2", "RightLeg3")]
    write(C + "ladybug.yaml", p, {
        "idle": [Turn(ant, [0, 0.013, -0.02], y=wave(15, 2)), Shift(bug, y=wave(0.0005))],
        "takeoff": (open_wings(keys((0, 0), (0.5, 1)), const(35), 6) + [Shift(every_bug, y=keys((0, 0), (0.4, 0), (1, 0.02)))], 48),
        "fly": (open_wings(const(1), const(40), 3) + [Shift(every_bug, y=wave(0.002, 1, 0, 0.02)),
                                                     Turn(legs, [0, 0.005, 0], x=8)], 36),
        "landing": (open_wings(keys((0, 1), (0.7, 1), (1, 0)), keys((0, 40), (0.7, 20), (1, 0)), 6)
                    + [Shift(every_bug, y=keys((0, 0.02), (0.7, 0), (1, 0)))], 48),
        "attack": [Shift(bug, z=keys((0, 0), (0.3, 0.003), (0.5, -0.008), (0.7, -0.008), (1, 0))),
                   Turn(ant, [0, 0.013, -0.02], x=keys((0, 0), (0.5, -30), (1, 0)))],
        "walk": legs_walk(p, walk_groups, 25, 2, 15) + [Turn(bug, [0, 0, 0], y=wave(4, 2)),
                                                            Turn(ant, [0, 0.013, -0.02], y=wave(10, 2))],
    })


# --- the lizard: +x forward ------------------------------------------------------------------
def lizard():
    p = rest_pose(S + "Lizard/01 - ARLizard.yaml", "Lizard")
    head = like(p, "Head", "LeftEye", "RightEye")
    tail = like(p, "Tail")
    front = like(p, "FrontLeft", "FrontRight")
    liz = everything(p)
    neck = [0.018, 0.009, 0]
    tail_base = [-0.02, 0.007, 0]
    write(C + "lizard.yaml", p, {
        "idle": [Turn(everything(p, tail + like(p, "Back")), [-0.012, 0.004, 0], z=bump(8, 2)),
                 Turn(tail, tail_base, y=wave(10))],
        "eat": [Turn(head, neck, z=keys((0, 0), (0.2, 12), (0.4, -25), (0.6, 5), (0.8, -15), (1, 0))),
                Shift(head, x=keys((0, 0), (0.4, 0.006), (0.7, 0.002), (1, 0)))],
        "attack": [Turn(everything(p, tail), [-0.01, 0.004, 0], z=keys((0, 0), (0.3, 20), (0.5, -5), (1, 0))),
                   Shift(liz, x=keys((0, 0), (0.45, 0.012), (0.7, 0.012), (1, 0)))],
        "run": ([Turn(everything(p, tail), [0, 0.008, 0], y=wave(14, 2)), Turn(tail, tail_base, y=wave(-30, 2))]
                + quad_walk(p, 35, 2) + [Turn(front, [0.012, 0.008, 0], y=wave(10, 2))], 24),
    })


# --- the rainbow frog: -z forward ------------------------------------------------------------
def rainbow_frog():
    p = rest_pose(S + "RainbowFrog/01 - ARFrog.yaml", "RainbowFrog")
    frog = everything(p, ["Tongue", "FlySpot"])
    back_legs = like(p, "LeftThigh", "RightThigh", "LeftBackFoot", "RightBackFoot")
    skin = everything(p, back_legs + ["Tongue", "FlySpot"] + like(p, "LeftArm", "RightArm"))
    throat = ["Throat"] if "Throat" in p else []
    write(C + "rainbow_frog.yaml", p, {
        "idle": [Grow(["Body"], y=wave(0.05, 2, base=1)), Grow(throat, all=wave(0.25, 2, base=1.1)),
                 Grow(like(p, "LeftPupil", "RightPupil"), y=keys((0, 1), (0.45, 1), (0.5, 0.2), (0.55, 1), (1, 1)))],
        "hop": [Shift(skin + like(p, "LeftArm", "RightArm"), y=keys((0, 0), (0.15, -0.002), (0.5, 0.03), (0.85, 0), (1, 0))),
                Turn(skin, [0, 0.01, 0], x=keys((0, 0), (0.2, -20), (0.6, 10), (0.85, 0), (1, 0))),
                Shift(back_legs, y=keys((0, 0), (0.2, 0), (0.5, 0.022), (0.85, 0), (1, 0)),
                      z=keys((0, 0), (0.2, 0), (0.45, 0.012), (0.85, 0), (1, 0))),
                Grow(back_legs, z=keys((0, 1), (0.3, 1.6), (0.7, 1), (1, 1)))],
        "eat": [Turn(skin, [0, 0.005, 0.01], x=keys((0, 0), (0.2, -18), (0.6, -18), (0.8, 0), (1, 0))),
                Grow(["Mouth"], y=keys((0, 1), (0.2, 3), (0.6, 3), (0.8, 1), (1, 1)))],
        "croak": ([Grow(["Body"] + throat, x=wave(0.06, 3, base=1.04), y=wave(0.1, 3, base=1.1))]
                  + ([Grow(throat, all=lambda t: 1 + 0.9 * abs(math.sin(math.pi * 3 * t)))] if throat else []), 36),
    })


# --- the spiders: +x forward, eight legs ------------------------------------------------------
def spider_moves(p):
    legs = {n[:-3] for n in p if n.endswith("Top")}
    body = everything(p, [n for n in p if n.startswith(("LeftLeg", "RightLeg"))])
    groups = [tuple(sorted(l for l in legs if (l[-1] in "13") == l.startswith("Left"))),
              tuple(sorted(l for l in legs if (l[-1] in "13") != l.startswith("Left")))]
    return legs, body, groups


def tarantula():
    p = rest_pose(S + "Tarantula/01 - ARTarantula.yaml", "Tarantula")
    legs, body, groups = spider_moves(p)
    front = like(p, "Cephalothorax", "Eyes", "LeftFang", "RightFang", "LeftPalp", "RightPalp", "LeftLeg1", "RightLeg1")
    spider = everything(p)
    curl = [Turn(like(p, l), hip(p, l + "Top"), x=keys((0, 0), (0.6, -70 * side(l)), (1, -70 * side(l)))) for l in legs]
    write(C + "tarantula.yaml", p, {
        "IdleTwo": [Grow(["Abdomen", "AbdomenPatch"], all=wave(0.04, 1, base=1)),
                    Turn(like(p, "LeftPalp", "RightPalp"), [0.02, 0.01, 0], z=wave(15, 2))]
                   + [Turn(like(p, "LeftLeg1"), hip(p, "LeftLeg1Top"), x=bump(-15, 1))],
        "bite": [Turn(front, [0.0, 0.014, 0], z=keys((0, 0), (0.3, 20), (0.5, -8), (0.7, -8), (1, 0))),
                 Turn(like(p, "LeftFang", "RightFang"), [0.021, 0.011, 0], z=keys((0, 0), (0.4, 0), (0.5, -40), (0.8, -40), (1, 0)))],
        "walk": (legs_walk(p, groups, 20, 2, 20) + [Shift(spider, y=bump(0.001, 4), x=wave(0.002, 2))], 24),
        "rear": [Turn(spider, [-0.02, 0.004, 0], z=keys((0, 0), (0.3, 28), (0.75, 28), (1, 0)))]
                + [Turn(like(p, l), hip(p, l + "Top"), x=keys((0, 0), (0.3, -45 * side(l)), (0.75, -45 * side(l)), (1, 0)))
                   for l in ("LeftLeg1", "RightLeg1", "LeftLeg2", "RightLeg2")],
        "die": curl + [Shift(spider, y=keys((0, 0), (0.6, 0.004), (1, 0.004))),
                       Turn(spider, [0, 0.01, 0], x=keys((0, 0), (0.6, 170), (1, 180)))],
    })


def wolf_spider():
    scene = S + "WolfSpider/01 - ARWolfSpider.yaml"
    p = rest_pose(scene, "WolfSpider")
    legs, body, groups = spider_moves(p)
    spider = everything(p)
    front = like(p, "Cephalothorax", "HeadStripe", "BigEye", "SmallEyes", "LeftLeg1", "RightLeg1")
    write(C + "wolf_spider.yaml", p, {
        "idle": [Grow(["Abdomen", "AbdomenStripe"], all=wave(0.04, 1, base=1))]
                + [Turn(like(p, l), hip(p, l + "Top"), x=bump(-12 * side(l), 1)) for l in ("LeftLeg1", "RightLeg1")],
        "walk": (legs_walk(p, groups, 20, 2, 20) + [Shift(spider, y=bump(0.001, 4))], 24),
        "eggs": [Shift(["EggSac"], y=wave(0.0015, 2)), Turn(["EggSac"], [-0.024, 0.012, 0], z=wave(8, 1))]
                + legs_walk(p, groups, 6, 1),
        "babies": [Shift(["Babies"], y=bump(0.0025, 4)), Grow(["Abdomen", "AbdomenStripe"], all=wave(0.04, 2, base=1))],
        "hunt": [Shift(spider, x=keys((0, 0), (0.3, -0.003), (0.5, 0.015), (0.7, 0.015), (1, 0))),
                 Turn(front, [0, 0.012, 0], z=keys((0, 0), (0.3, 12), (0.5, -4), (1, 0)))]
                + [Turn(like(p, l), hip(p, l + "Top"), x=keys((0, 0), (0.3, -35 * side(l)), (0.55, 0), (1, 0)))
                   for l in ("LeftLeg1", "RightLeg1")],
    })


# --- the turtle: +x forward ---------------------------------------------------------------
def turtle():
    p = rest_pose(S + "Turtle/01 - ARTurtle.yaml", "Turtle")
    head = like(p, "Head", "LeftEye", "RightEye")
    legs = like(p, "FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg")
    neck = [0.02, 0.012, 0]

    def paddle(amp, cycles):
        return [Turn([l], point(p, l, [0, 0, 0]), y=wave(amp * (1 if "Front" in l else -1) * side(l), cycles, 0.5 * ("Right" in l)))
                for l in legs]

    tuck = keys((0, 0), (0.6, 1), (1, 1))
    write(C + "turtle.yaml", p, {
        "idle": [Shift(head + ["Neck"], x=wave(0.002, 1)), Turn(head, neck, y=keys((0, 0), (0.3, 20), (0.6, -20), (1, 0)))],
        "walk": paddle(30, 2) + [Shift(head + ["Neck"], x=wave(0.0015, 2)), Turn(everything(p), [0, 0, 0], y=wave(3, 2))],
        "eat": [Turn(head + ["Neck"], neck, z=bump(-25, 2)), Grow(["Head"], y=wave(0.06, 6, base=1))],
        "hide": [Shift(head + ["Neck"], x=lambda t: -0.02 * tuck(t)), Grow(head + ["Neck"], all=lambda t: 1 - 0.3 * tuck(t)),
                 Grow(legs + ["Tail"], y=lambda t: 1 - 0.8 * tuck(t)), Shift(legs, y=lambda t: 0.004 * tuck(t)),
                 Shift(["Tail"], x=lambda t: 0.008 * tuck(t))],
    })


# --- the unicorns: +x forward -------------------------------------------------------------
def unicorn(scene, root, controller, fly_clip):
    p = rest_pose(scene, root)
    head = like(p, "Head", "Horn", "LeftEye", "RightEye", "Mane", "Ear", "Forelock")
    neck = [0.02, 0.044, 0]
    pony = [n for n in everything(p) if not n.startswith("Heart")]
    front = like(p, "FrontLeftLeg", "FrontRightLeg")
    back = like(p, "BackLeftLeg", "BackRightLeg")
    tail = like(p, "Tail")
    hearts = [Grow([h], all=wave(0.12, 2, i * 0.25, 1)) for i, h in enumerate(like(p, "Heart"))]
    swish = Turn(tail, [-0.028, 0.036, 0], y=wave(18, 2))
    kick = keys((0, 0), (0.25, 28), (0.75, 28), (1, 0))
    write(C + controller, p, {
        "idle": [swish, Turn(head + ["Neck"], neck, z=bump(-8, 1)), Shift(pony, y=wave(0.0008, 2))] + hearts,
        "frontLegKickCombo": ([Turn(pony, [-0.015, 0, 0], z=kick)]
                              + [Turn(like(p, l), [0.015, 0.027, 0], z=lambda t, i=i: 45 * math.sin(2 * math.pi * (3 * t + 0.5 * i)) * (kick(t) / 28))
                                 for i, l in enumerate(("FrontLeftLeg", "FrontRightLeg"))] + [swish] + hearts, 32),
        "hornAttack": [Turn(head + ["Neck"], neck, z=keys((0, 0), (0.3, -35), (0.7, -35), (1, 0))),
                       Shift(pony, x=keys((0, 0), (0.25, -0.004), (0.5, 0.012), (0.7, 0.012), (1, 0)))] + hearts,
        fly_clip: [Shift(pony, y=wave(0.004, 1, 0, 0.03)), Turn(like(p, "FrontLeftLeg", "FrontRightLeg"), [0.015, 0.027, 0], z=-50),
                   Turn(back, [-0.015, 0.027, 0], z=40), Turn(tail, [-0.028, 0.036, 0], z=wave(10, 2, 0, 25))]
                  + ([Turn(["LeftWing"], point(p, "LeftWing", [0, 0, -0.5]), x=wave(-45, 1, 0.25)),
                      Turn(["RightWing"], point(p, "RightWing", [0, 0, 0.5]), x=wave(45, 1, 0.25))] if "LeftWing" in p else [])
                  + hearts,
    })


# --- the story monarch: the prefab under "Model", wings along x ------------------------------
def story_monarch():
    p = rest_pose("assets/prefabs/StoryMonarch.yaml", None)
    lw, rw = p["LeftWing"]["pos"], p["RightWing"]["pos"]  # wing shapes: the root is the object's place
    parts = everything(p)

    def wings(angle):
        return [Turn(["LeftWing"], lw, z=lambda t: -angle(t)), Turn(["RightWing"], rw, z=angle)]

    write(C + "monarch_story.yaml", p, {
        "fly": wings(wave(45, 1, 0.25, 10)) + [Shift(parts, y=wave(0.03, 1, 0.75))],
        # the beats slow, the wings fold up, then open to where rest begins
        "landing": (wings(lambda t: 40 * math.cos(2 * math.pi * 3 * t) * (1 - t) + 60 * t * t
                          if t < 0.7 else keys((0.7, 40 * math.cos(4.2 * math.pi) * 0.3 + 29.4), (0.8, 60), (1, 15))(t)), 36),
        "idle": wings(wave(15, 1, 0, 15)),
        "takeoff": (wings(wave(50, 3, 0.25, 10)) + [Shift(parts, y=keys((0, 0), (0.6, 0.05), (1, -0.03)))], 36),
        "eat": wings(const(60)) + [Turn(parts, [0, 0, 0], x=bump(15, 2))],
        "hit": wings(keys((0, 0), (0.2, -30), (0.5, 50), (1, 0))) + [Turn(parts, [0, 0, 0], z=keys((0, 0), (0.3, 25), (0.6, -15), (1, 0)))],
    }, prefix="Model/")


# --- the butterflies: -z forward, kit wings hinged at their roots by the body ----------------
def butterfly_moves(p, head):
    """A butterfly's wing sets (each forewing with its markings, each hindwing) turning about
    their roots, by how far `raise_` lifts them above the rest pose (degrees)."""
    left = like(p, "LeftWing", "LeftHindWing")
    right = like(p, "RightWing", "RightHindWing")

    def wings(raise_):
        return ([Turn([n for n in left if n.startswith(r)], p[r]["pos"], z=lambda t: -raise_(t)) for r in ("LeftHindWing",)]
                + [Turn([n for n in left if not n.startswith("LeftHindWing")], p["LeftWing"]["pos"], z=lambda t: -raise_(t))]
                + [Turn(["RightHindWing"], p["RightHindWing"]["pos"], z=raise_)]
                + [Turn([n for n in right if n != "RightHindWing"], p["RightWing"]["pos"], z=raise_)])

    neck = [0, p["Head"]["pos"][1], p["Head"]["pos"][2] + 0.004]
    return wings, Turn(head, neck, x=bump(-25, 2))


def flutter(beats, base=20, amp=35):
    """Beats starting from the bottom of a stroke, so flight and a takeoff that leads into it meet."""
    return wave(amp, beats, -0.25, base)


def settle(beats, fold=78, rest=35, amp=35, base=20):
    """The beats die down, the wings fold up over the back, then open to where rest begins."""
    tail = keys((0.6, base), (0.8, fold), (1, rest))
    return lambda t: base + amp * (1 - t / 0.6) * math.sin(2 * math.pi * (beats * t - 0.25)) if t < 0.6 else tail(t)


def monarch():
    p = rest_pose(S + "Monarch/01 - ARMonarch.yaml", "Monarch")
    wings, dip = butterfly_moves(p, like(p, "Head", "LeftEye", "RightEye", "LeftAntenna", "RightAntenna"))
    tripods = [("LeftLeg1", "RightLeg2", "LeftLeg3"), ("RightLeg1", "LeftLeg2", "RightLeg3")]
    write(C + "monarch.yaml", p, {
        "idle": wings(wave(10, 1, 0.25, 25)),
        "takeoff": (wings(flutter(3)), 36),
        "fly": (wings(flutter(2)), 24),
        "eat": wings(wave(8, 1, 0.25, 62)) + [dip],
        "landing": (wings(settle(3)), 36),
        "walk": (legs_walk(p, tripods, 22, 2, 15) + wings(wave(6, 2, 0.25, 55)), 24),
    })


def blue_morpho():
    p = rest_pose(S + "MorphoBlue/01 - ARBlueMorpho1.yaml", "BlueMorpho")
    wings, dip = butterfly_moves(p, like(p, "Head", "LeftAntenna", "RightAntenna"))
    write(C + "blue_morpho.yaml", p, {
        "idle": wings(wave(10, 1, 0.25, 25)),
        "takeoff": (wings(flutter(4)), 36),
        "fly": (wings(flutter(2)), 24),
        "eat": wings(wave(8, 1, 0.25, 62)) + [dip],
        "landing": (wings(settle(3)), 36),
    })


# --- the honey bee: -z forward, clear wings on the thorax, the sting in the abdomen's tip ------
def honey_bee():
    p = rest_pose(S + "HoneyBee/01 -ARHoneyBee.yaml", "HoneyBee")
    lw, rw = p["LeftWing"]["pos"], p["RightWing"]["pos"]
    bee = everything(p)
    rear = like(p, "Abdomen", "Stripe", "Stinger")
    waist = [0, 0.017, 0.001]
    tripods = [("LeftLeg1", "RightLeg2", "LeftLeg3"), ("RightLeg1", "LeftLeg2", "RightLeg3")]

    def wings(raise_):
        return [Turn(["LeftWing"], lw, z=lambda t: -raise_(t)), Turn(["RightWing"], rw, z=raise_)]

    write(C + "honey_bee.yaml", p, {
        "idle": (wings(wave(8, 3, 0.25, 8)) + [Grow(rear, all=wave(0.03, 2, base=1))], 24),
        "takeoff": (wings(wave(40, 8, -0.25, 25)) + [Shift(bee, y=keys((0, 0), (1, 0.012)))], 48),
        "fly": (wings(wave(40, 4, -0.25, 25)) + [Shift(bee, y=wave(0.0015, 1, 0, 0.012))], 32),
        "landing": (wings(lambda t: 25 * (1 - t) + 16 * t + 40 * (1 - t) * math.sin(2 * math.pi * (6 * t - 0.25)))
                    + [Shift(bee, y=keys((0, 0.012), (1, 0)))], 48),
        # the abdomen curls under and the sting thrusts out of its tip
        "attack": ([Turn(rear, waist, x=keys((0, 0), (0.3, 35), (0.65, 35), (1, 0))),
                    Grow(["Stinger"], y=keys((0, 1), (0.3, 1), (0.45, 2.2), (0.65, 2.2), (1, 1)))]
                   + wings(keys((0, 0), (0.3, 30), (1, 0))), 24),
        "walk": (legs_walk(p, tripods, 22, 2, 15) + wings(wave(4, 2)) + [Shift(bee, y=bump(0.0008, 4))], 24),
    })


# --- the HideShow surprise gift and water pool -------------------------------------------------
def surprise_gift():
    p = rest_pose(S + "HideShow/HideShow.yaml", "Surprise")
    lid = like(p, "Lid", "Bow")
    box = like(p, "Box", "Ribbon")
    gift = everything(p, ["Star"])
    hinge = [0, 0.047, -0.023]  # the lid's back top edge
    bow = like(p, "Bow")
    opened = -115
    write(C + "surprise_gift.yaml", p, {
        # the box breathes and the bow wiggles, waiting to be opened
        "closed": [Grow(box, y=wave(0.03, 2, base=1)), Shift(lid, y=wave(0.0006, 2)), Turn(bow, [0, 0.0485, 0], y=wave(12, 1))],
        # it hops and wobbles side to side, the lid rattling
        "shake": ([Turn(gift, [0, 0, 0], z=lambda t: 14 * math.sin(2 * math.pi * 4 * t) * (1 - t)),
                   Shift(gift, y=bump(0.006, 2)), Turn(lid, hinge, x=bump(-10, 4))], 32),
        # the box squashes, then the lid swings open about its back edge
        "open": ([Grow(box, y=keys((0, 1), (0.2, 0.9), (0.4, 1.05), (1, 1))),
                  Turn(lid, hinge, x=keys((0, 0), (0.2, 0), (0.35, 6), (0.75, opened - 10), (1, opened)))], 24),
        # the lid stays open while the star bobs, spins and twinkles above the box
        "surprise": ([Turn(lid, hinge, x=wave(4, 2, 0, opened)),
                      Shift(["Star"], y=wave(0.006, 2, 0, 0.008)), Turn(["Star"], p["Star"]["pos"], y=lambda t: 360 * t),
                      Grow(["Star"], all=wave(0.2, 4, base=1.1)), Grow(box, y=wave(0.04, 2, base=1))], 40),
    })


def water_pool():
    p = rest_pose(S + "HideShow/WaterHideShow.yaml", "Pool")
    rings = ["RingInner", "RingOuter"]
    drops = like(p, "Drop")
    water = ["Water"]
    pool = everything(p, ["Rim"])

    def spread(start, stop, size=3.2):
        """A ring rises to the surface, grows out to the rim and sinks back."""
        up = keys((0, 0), (start, 0), (start + 0.05, 0.0022), (stop - 0.05, 0.0022), (stop, 0), (1, 0))
        grow = lambda t: 1 + (size - 1) * max(0.0, min(1.0, (t - start) / (stop - start))) if start <= t <= stop else 1
        return lambda names: [Shift(names, y=up), Grow(names, x=grow, z=grow)]

    def splash(drop, reach, lift, at=0.1):
        out = [p[drop]["pos"][0] * reach, p[drop]["pos"][2] * reach]
        arc = lambda t: 0.0 if not at <= t <= 0.8 else lift * math.sin(math.pi * (t - at) / (0.8 - at))
        slide = keys((0, 0), (at, 0), (0.8, 1), (1, 0))
        return Shift([drop], x=lambda t: out[0] * slide(t), y=arc, z=lambda t: out[1] * slide(t))

    write(C + "water_pool.yaml", p, {
        # the surface swells gently and a slow ring drifts out now and then
        "calm": ([Grow(water, y=wave(0.25, 1, base=1))] + spread(0.2, 0.9, 2.4)(["RingInner"]), 36),
        # two rings spread in turn
        "ripple": (spread(0.0, 0.6)(["RingInner"]) + spread(0.3, 0.95)(["RingOuter"]), 36),
        # drops leap out of the middle and fall back, a ring spreading where they land
        "splash": ([splash(d, 2.5, 0.02 + 0.006 * i) for i, d in enumerate(drops)]
                   + [Grow(water, y=keys((0, 1), (0.1, 0.4), (0.3, 1.5), (1, 1)))] + spread(0.6, 1.0, 2.8)(rings), 36),
        # the water rocks and heaves like a wave passing through
        "wave": ([Turn(pool, [0, 0, 0], z=lambda t: 8 * math.sin(2 * math.pi * 2 * t) * (1 - t), x=lambda t: 5 * math.sin(2 * math.pi * 2 * t + 1) * (1 - t)),
                  Grow(water, y=lambda t: 1 + 1.5 * math.sin(math.pi * t))], 36),
    })


if __name__ == "__main__":
    cobra()
    dragon()
    hummingbird()
    kitten()
    ladybug()
    lizard()
    rainbow_frog()
    tarantula()
    wolf_spider()
    turtle()
    unicorn(S + "Unicorn/01 - ARUnicorn.yaml", "Unicorn", "unicorn.yaml", "flyNoSound")
    unicorn(S + "UnicornLove/01 - ARUnicornLove.yaml", "UnicornLove", "unicorn_love.yaml", "FlyTwo")
    story_monarch()
    monarch()
    blue_morpho()
    honey_bee()
    surprise_gift()
    water_pool()
