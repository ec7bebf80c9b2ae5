"""Humanoid motions of the sample content: the curves of the player's and the emotes' clips.

curves_for(kind, length) gives the "curves" of a clip document (engine/Animation/
AnimationAssets.h): rotations by humanoid bone, relative to the bone's bind pose, so that
they play on any avatar with a bone map. The sample avatars stand in a T-pose with
untwisted bones, in the engine's left-handed frame (facing +Z, the avatar's left at -X):
an arm hangs down by a turn about Z (+ on the left, - on the right), a limb swings
forward by a negative turn about X, a knee bends by a positive one. Loops close on their
first key. Standard library only; the same numbers every run.
"""

import math

KEYS_PER_LOOP = 12


def axis_angle(axis, degrees):
    half = math.radians(degrees) / 2.0
    s = math.sin(half)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(half))


def mul(a, b):
    """a·b: b turns first, then a."""
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def rx(d):
    return axis_angle((1.0, 0.0, 0.0), d)


def ry(d):
    return axis_angle((0.0, 1.0, 0.0), d)


def rz(d):
    return axis_angle((0.0, 0.0, 1.0), d)


def turns(*qs):
    """The turns applied right to left."""
    out = (0.0, 0.0, 0.0, 1.0)
    for q in qs:
        out = mul(out, q)
    return out


def rounded(values):
    return [round(v, 5) + 0.0 for v in values]  # no -0.0 in the files


def sampled(bone, length, loop, value_at, prop="rotation", keys=KEYS_PER_LOOP):
    """A curve of `bone` from value_at(phase), phase 0..1 over the clip."""
    count = keys + 1 if loop else keys
    times, values = [], []
    for k in range(count):
        phase = k / keys if loop else k / (keys - 1)
        times.append(round(phase * length, 5))
        values += rounded(value_at(phase))
    return {"humanBone": bone, "property": prop, "times": times, "values": values}


def hips_bob(length, loop, height_at):
    return sampled("Hips", length, loop, lambda p: (0.0, height_at(p), 0.0), prop="translation")


def wave(phase, cycles=1.0):
    return math.sin(2.0 * math.pi * cycles * phase)


class Varying:
    """A hang that changes over the clip (arms_down takes a number or one of these)."""

    def __init__(self, f):
        self.f = f


def arms_down(left_swing=lambda p: 0.0, right_swing=lambda p: 0.0, hang=72.0, elbow=lambda p: 8.0):
    """Both arms hanging at the sides, swung forward by a negative swing (degrees)."""
    def down(p):
        return hang.f(p) if isinstance(hang, Varying) else hang
    return {
        "LeftUpperArm": lambda p: turns(rx(left_swing(p)), rz(down(p))),
        "RightUpperArm": lambda p: turns(rx(right_swing(p)), rz(-down(p))),
        "LeftLowerArm": lambda p: ry(elbow(p)),
        "RightLowerArm": lambda p: ry(-elbow(p)),
    }


def gait(stride, knee, arm, elbow, lean, bob):
    """Walk or run: legs in opposite phase, arms against the legs, a bob twice a step."""
    poses = arms_down(left_swing=lambda p: arm * wave(p), right_swing=lambda p: -arm * wave(p),
                      elbow=lambda p: elbow)
    poses.update({
        "LeftUpperLeg": lambda p: rx(-stride * wave(p)),
        "RightUpperLeg": lambda p: rx(stride * wave(p)),
        # The knee bends while its leg swings through behind the body.
        "LeftLowerLeg": lambda p: rx(knee * max(0.0, -math.cos(2.0 * math.pi * (p - 0.15)))),
        "RightLowerLeg": lambda p: rx(knee * max(0.0, math.cos(2.0 * math.pi * (p - 0.15)))),
        "Spine": lambda p: rx(lean),
        "Chest": lambda p: ry(-4.0 * wave(p)),
    })
    return poses, (lambda p: -bob * abs(math.cos(2.0 * math.pi * p)))


def idle():
    poses = arms_down(left_swing=lambda p: -3.0 * wave(p), right_swing=lambda p: -3.0 * wave(p),
                      elbow=lambda p: 10.0 + 3.0 * wave(p))
    poses.update({
        "Chest": lambda p: rx(1.5 * wave(p)),
        "Head": lambda p: turns(ry(4.0 * wave(p)), rx(-2.0 * wave(p, 2))),
    })
    return poses, (lambda p: -0.006 * (1.0 - math.cos(2.0 * math.pi * p)) / 2.0)


def jump():
    """Tucks in the first third and holds it: the clip plays for as long as the fall lasts."""
    def tuck(p):
        return min(1.0, 3.0 * p)
    poses = arms_down(hang=Varying(lambda p: 72.0 - 30.0 * tuck(p)), elbow=lambda p: 10.0 + 20.0 * tuck(p))
    poses.update({
        "LeftUpperLeg": lambda p: rx(-40.0 * tuck(p)),
        "RightUpperLeg": lambda p: rx(-20.0 * tuck(p)),
        "LeftLowerLeg": lambda p: rx(70.0 * tuck(p)),
        "RightLowerLeg": lambda p: rx(45.0 * tuck(p)),
        "Spine": lambda p: rx(8.0 * tuck(p)),
    })
    return poses, None


def sit():
    poses = arms_down(left_swing=lambda p: -20.0, right_swing=lambda p: -20.0, elbow=lambda p: 45.0)
    poses.update({
        "LeftUpperLeg": lambda p: rx(-88.0),
        "RightUpperLeg": lambda p: rx(-88.0),
        "LeftLowerLeg": lambda p: rx(88.0),
        "RightLowerLeg": lambda p: rx(88.0),
        "Chest": lambda p: rx(1.5 * wave(p)),
    })
    return poses, None


def attack(hold_sword=False):
    def swing(p):
        # Up and back, then down across the front, then home.
        if p < 0.35:
            return -150.0 * (p / 0.35)
        if p < 0.6:
            return -150.0 + 140.0 * ((p - 0.35) / 0.25)
        return -10.0 * (1.0 - (p - 0.6) / 0.4)
    poses = arms_down(right_swing=swing, elbow=lambda p: 15.0)
    poses.update({
        "Spine": lambda p: ry(-15.0 * math.sin(math.pi * p)),
        "RightUpperLeg": lambda p: rx(-15.0 * math.sin(math.pi * p)),
    })
    return poses, None


def death():
    poses = arms_down(hang=40.0, elbow=lambda p: 20.0)
    poses.update({
        "Spine": lambda p: rx(-25.0 * min(1.0, p * 1.5)),
        "Head": lambda p: rx(-20.0 * min(1.0, p * 1.5)),
        "LeftUpperLeg": lambda p: rx(-30.0 * min(1.0, p * 1.5)),
        "RightUpperLeg": lambda p: rx(-20.0 * min(1.0, p * 1.5)),
        "LeftLowerLeg": lambda p: rx(60.0 * min(1.0, p * 1.5)),
        "RightLowerLeg": lambda p: rx(45.0 * min(1.0, p * 1.5)),
    })
    return poses, (lambda p: -0.35 * min(1.0, p * 1.5))


def knock_back():
    poses = arms_down(hang=55.0, left_swing=lambda p: 20.0 * math.sin(math.pi * p),
                      right_swing=lambda p: 20.0 * math.sin(math.pi * p))
    poses.update({
        "Spine": lambda p: rx(-18.0 * math.sin(math.pi * p)),
        "Head": lambda p: rx(-12.0 * math.sin(math.pi * p)),
    })
    return poses, None


def emote_wave():
    poses = arms_down()
    poses.update({
        "RightUpperArm": lambda p: rz(65.0),
        "RightLowerArm": lambda p: rz(45.0 + 25.0 * wave(p, 3)),
        "Head": lambda p: rz(4.0 * wave(p)),
    })
    return poses, None


def emote_bow():
    poses = arms_down(left_swing=lambda p: -10.0 * math.sin(math.pi * p),
                      right_swing=lambda p: -10.0 * math.sin(math.pi * p))
    poses.update({
        "Spine": lambda p: rx(30.0 * math.sin(math.pi * p)),
        "Chest": lambda p: rx(12.0 * math.sin(math.pi * p)),
        "Head": lambda p: rx(10.0 * math.sin(math.pi * p)),
    })
    return poses, None


def emote_clap():
    def beat(p):
        return 0.5 + 0.5 * math.cos(2.0 * math.pi * 4.0 * p)
    poses = {
        "LeftUpperArm": lambda p: turns(ry(62.0 + 10.0 * beat(p)), rz(25.0)),
        "RightUpperArm": lambda p: turns(ry(-62.0 - 10.0 * beat(p)), rz(-25.0)),
        "LeftLowerArm": lambda p: ry(40.0 + 25.0 * beat(p)),
        "RightLowerArm": lambda p: ry(-40.0 - 25.0 * beat(p)),
        "Head": lambda p: rx(-4.0 * beat(p)),
    }
    return poses, None


def emote_dance():
    poses = {
        "LeftUpperArm": lambda p: rz(72.0 - 110.0 * max(0.0, wave(p, 2))),
        "RightUpperArm": lambda p: rz(-72.0 + 110.0 * max(0.0, -wave(p, 2))),
        "LeftLowerArm": lambda p: ry(20.0),
        "RightLowerArm": lambda p: ry(-20.0),
        "Hips": lambda p: ry(15.0 * wave(p, 2)),
        "Spine": lambda p: rz(8.0 * wave(p, 2)),
        "Head": lambda p: rz(-6.0 * wave(p, 2)),
        "LeftUpperLeg": lambda p: rx(-15.0 * max(0.0, wave(p, 2))),
        "RightUpperLeg": lambda p: rx(-15.0 * max(0.0, -wave(p, 2))),
        "LeftLowerLeg": lambda p: rx(30.0 * max(0.0, wave(p, 2))),
        "RightLowerLeg": lambda p: rx(30.0 * max(0.0, -wave(p, 2))),
    }
    return poses, (lambda p: -0.03 * abs(wave(p, 2)))


def sword_idle():
    poses, bob = idle()
    poses["RightUpperArm"] = lambda p: turns(rx(-25.0), rz(-70.0))
    poses["RightLowerArm"] = lambda p: ry(-60.0)
    return poses, bob


def a_pose():
    """The rest pose with the arms lowered 45 degrees from the T-pose, held still."""
    poses = arms_down(hang=45.0, elbow=lambda p: 0.0)
    return poses, None


MOTIONS = {
    "APose": a_pose,
    "Idle": idle,
    "Walk": lambda: gait(stride=26.0, knee=45.0, arm=22.0, elbow=12.0, lean=3.0, bob=0.025),
    "Run": lambda: gait(stride=45.0, knee=95.0, arm=45.0, elbow=80.0, lean=12.0, bob=0.05),
    "Jump": jump,
    "Sit": sit,
    "Attack": attack,
    "Death": death,
    "KnockBack": knock_back,
    "wave": emote_wave,
    "bow": emote_bow,
    "clap": emote_clap,
    "dance": emote_dance,
    "SwordIdle": sword_idle,
}

# Motions that hold their last pose rather than loop back to the first.
ONE_WAY = {"Death"}


def curves_for(kind, length, loop):
    """The curves of a clip of `kind` (a MOTIONS key), or none for a kind without one."""
    make = MOTIONS.get(kind)
    if make is None:
        return []
    poses, bob = make()
    closes = loop and kind not in ONE_WAY
    curves = [sampled(bone, length, closes, pose) for bone, pose in sorted(poses.items())]
    if bob is not None:
        curves.append(hips_bob(length, closes, bob))
    return curves
