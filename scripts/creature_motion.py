"""The motion kit behind scripts/make_creature_motion.py: a creature's parts are
flat children of its animator's object, so a part that turns about a joint
(a wing about its root, a head about the neck) has its position and its angle
keyed together. A clip is a list of moves applied innermost first; each move is
sampled at evenly spaced times and written as smooth tracks into the clips
section of the creature's controller, keeping the rest of the file as it is."""
import math
import re

import yaml


# --- rotations in the engine's convention: z, then x, then y, in degrees ----

def _rx(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def _ry(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def _rz(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def _mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def euler(deg):
    x, y, z = (math.radians(d) for d in deg)
    return _mul(_ry(y), _mul(_rx(x), _rz(z)))


def to_euler(m):
    sx = max(-1.0, min(1.0, -m[1][2]))
    x = math.asin(sx)
    if abs(sx) < 0.9999999:
        y = math.atan2(m[0][2], m[2][2])
        z = math.atan2(m[1][0], m[1][1])
    else:
        y = math.atan2(-m[2][0], m[0][0])
        z = 0.0
    return [math.degrees(x), math.degrees(y), math.degrees(z)]


# --- curves over a clip's phase (0 at its start, 1 at its end) --------------

def wave(amp, cycles=1, phase=0.0, base=0.0):
    """base + amp * sin over whole cycles: loops close on themselves."""
    return lambda t: base + amp * math.sin(2 * math.pi * (cycles * t + phase))


def bump(amp, cycles=1):
    """0 at the start of every cycle, amp in its middle: a nod, a hop, a dip."""
    return lambda t: amp * 0.5 * (1 - math.cos(2 * math.pi * cycles * t))


def keys(*points):
    """A piecewise smooth curve through (phase, value) points."""
    def f(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0) if t1 > t0 else 1
                u = u * u * (3 - 2 * u)
                return v0 + (v1 - v0) * u
        return points[-1][1]
    return f


def const(v):
    return lambda t: v


def _vec(f):
    """A curve of 3 numbers from 3 curves, numbers or None."""
    parts = [(c if callable(c) else const(c or 0.0)) for c in f]
    return lambda t: [p(t) for p in parts]


# --- moves -------------------------------------------------------------------

class Turn:
    """Turns parts about a pivot (in the creature's frame) by Euler angles."""

    def __init__(self, parts, pivot, x=None, y=None, z=None):
        self.parts, self.pivot, self.angles = set(parts), pivot, _vec((x, y, z))

    def act(self, t, pose):
        r = euler(self.angles(t))
        for name in self.parts & pose.keys():
            p = pose[name]
            d = [p["pos"][i] - self.pivot[i] for i in range(3)]
            w = _apply(r, d)
            p["pos"] = [self.pivot[i] + w[i] for i in range(3)]
            p["rot"] = _mul(r, p["rot"])


class Shift:
    """Moves parts by an offset."""

    def __init__(self, parts, x=None, y=None, z=None):
        self.parts, self.offset = set(parts), _vec((x, y, z))

    def act(self, t, pose):
        o = self.offset(t)
        for name in self.parts & pose.keys():
            pose[name]["pos"] = [pose[name]["pos"][i] + o[i] for i in range(3)]


class Grow:
    """Multiplies parts' scale (1 = as in the scene)."""

    def __init__(self, parts, x=None, y=None, z=None, all=None):
        self.parts = set(parts)
        if all is not None:
            x = y = z = all
        self.factor = _vec(tuple((c if c is not None else 1.0) for c in (x, y, z)))

    def act(self, t, pose):
        f = self.factor(t)
        for name in self.parts & pose.keys():
            pose[name]["scale"] = [pose[name]["scale"][i] * f[i] for i in range(3)]


# --- the scene's rest pose -----------------------------------------------------

def _find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = _find(o.get("children", []), name)
        if found:
            return found
    return None


def rest_pose(scene, root, nested=None):
    """Each child of `root` (or of the object at `nested` below it) by name."""
    with open(scene) as f:
        data = yaml.safe_load(f)
    obj = _find(data.get("objects", []) + data.get("children", []), root) if root else data
    for step in (nested or "").split("/"):
        if step:
            obj = next(c for c in obj.get("children", []) if c.get("name") == step)
    pose = {}
    for c in obj.get("children", []):
        pose[c["name"]] = {"pos": list(c.get("position", [0, 0, 0])), "rot": euler(c.get("rotation", [0, 0, 0])),
                           "scale": list(c.get("scale", [1, 1, 1]))}
    return pose


def point(pose, name, local):
    """A point of a part in the creature's frame, from the part's own unit box
    (so [-0.5, 0, 0] is the middle of its -x face)."""
    p = pose[name]
    v = _apply(p["rot"], [local[i] * p["scale"][i] for i in range(3)])
    return [p["pos"][i] + v[i] for i in range(3)]


# --- writing ---------------------------------------------------------------------

def _fmt(x, places):
    s = f"{x:.{places}f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _unwrap(prev, angles):
    return [a + 360 * round((p - a) / 360) for p, a in zip(prev, angles)]


def _changes(values):
    return any(max(abs(a - b) for a, b in zip(v, values[0])) > 1e-6 for v in values)


def _flow(v):
    if isinstance(v, dict):
        return "{" + ", ".join(f"{k}: {_flow(x)}" for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(_flow(x) for x in v) + "]"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, str):
        return f'"{v}"' if re.search(r"[^A-Za-z0-9_.]", v) else v
    return _fmt(v, 6) if isinstance(v, float) else str(v)


def write(controller, pose, clips, prefix="", samples=12):
    """Rewrites the clips section of `controller`: every clip keeps its name,
    length, loop and events and gets tracks for every part any clip moves
    (a part a clip leaves alone is held at rest there, so no pose lingers
    from the state before). `clips` maps a clip name to (moves, samples?)."""
    with open(controller) as f:
        text = f.read()
    head, rest = text.split("\nclips:\n", 1)
    body, tail = rest.split("\nlayers:\n", 1)
    listed = yaml.safe_load("clips:\n" + body)["clips"]

    sampled = {}
    for clip in listed:
        moves = clips.get(clip["name"], [])
        n = samples
        if isinstance(moves, tuple):
            moves, n = moves
        length = float(clip.get("length", 1))
        frames = []
        for i in range(n + 1):
            t = i / n
            p = {k: {"pos": list(v["pos"]), "rot": v["rot"], "scale": list(v["scale"])} for k, v in pose.items()}
            for m in moves:
                m.act(t, p)
            frames.append((t * length, p))
        sampled[clip["name"]] = frames

    def track_values(frames, name, prop):
        if prop == "rot":
            # Every clip's keys start from the angles nearest the rest pose's own, so
            # one clip ending where the next begins also agrees in its numbers.
            out, prev = [], to_euler(pose[name]["rot"])
            for _, p in frames:
                a = to_euler(p[name]["rot"])
                # the same turn has two sets of angles: keep the one nearer the last key,
                # so the keys between them never swing through a flip
                other = [180 - a[0], a[1] + 180, a[2] + 180]
                a = min((_unwrap(prev, a), _unwrap(prev, other)),
                        key=lambda v: max(abs(x - y) for x, y in zip(v, prev)))
                prev = a
                out.append(prev)
            return out
        return [p[name][prop] for _, p in frames]

    moved = []
    for name in pose:
        for prop in ("pos", "rot", "scale"):
            rest_value = track_values([(0, pose)], name, prop)[0]
            if any(_changes([rest_value] + track_values(f, name, prop)) for f in sampled.values()):
                moved.append((name, prop))

    props = {"pos": ("localPosition", 5), "rot": ("localRotation", 2), "scale": ("localScale", 5)}
    lines = ["clips:"]
    for clip in listed:
        lines.append(f"  - name: {clip['name']}")
        for key in clip:
            if key not in ("name", "tracks"):
                lines.append(f"    {key}: {_flow(clip[key])}")
        frames = sampled[clip["name"]]
        lines.append("    tracks:")
        for name, prop in moved:
            values = track_values(frames, name, prop)
            prop_name, places = props[prop]
            if not _changes(values):
                frames_used = [(0.0, values[0])]
            else:
                frames_used = [(frames[i][0], values[i]) for i in range(len(frames))]
            ks = ", ".join(f"{{time: {_fmt(t, 4)}, value: [{', '.join(_fmt(x, places) for x in v)}]}}"
                           for t, v in frames_used)
            lines.append(f"      - {{path: \"{prefix}{name}\", property: {prop_name}, interpolation: smooth, keys: [{ks}]}}")
    generated = "# The tracks below are written by scripts/make_creature_motion.py from the\n" \
                "# scene's rest pose: change the motion there and run it again.\n"
    head = head.replace("\n" + generated.rstrip("\n"), "")
    with open(controller, "w") as f:
        f.write(head + "\n" + generated + "\n".join(lines) + "\nlayers:\n" + tail)
