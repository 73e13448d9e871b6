# Builds the catch-game scenarios tests/scenarios/butterflies_{won,lost}.yaml
# from their heads (the comment and the first steps): at each step it finds
# where the butterfly to touch is by running the scenario so far with a dump,
# then brings the catcher (or a tap) there. Run from the repository folder
# after a change to the flight makes the butterflies fly elsewhere:
#   python3 scripts/catch_scenarios.py HEAD.yaml won|lost OUT.yaml
import subprocess, re, sys, math
def run_dump(steps, path):
    open('/tmp/i15/probe.yaml','w').write(steps + f'  - dump: "{path}"\n')
    out = subprocess.run(['build/asan/gemar','run','/tmp/i15/probe.yaml'],capture_output=True,text=True).stdout
    m = [l for l in out.splitlines() if ' dump ' in l][-1]
    return [float(x) for x in re.search(r'position="\[([^\]]*)\]"', m).group(1).split(',')]
def touch(steps, colour, comment, expect):
    pos = run_dump(steps, f"Butterflies/{colour}(Clone)")
    p = [pos[0]/10, (pos[1]-0.5)/10, (pos[2]-0.5)/10]
    steps += f'  # {comment}\n'
    steps += f'  - marker: {{target: "ImageTarget", status: tracked, position: [{p[0]:.4f}, {p[1]:.4f}, {p[2]:.4f}], rotation: [0, 0, 0]}}\n'
    steps += '  - wait: 0.06\n' + expect
    steps += '  - marker: {target: "ImageTarget", status: tracked, position: [0, 0, 2], rotation: [0, 0, 0]}\n'
    return steps
def tap(steps, bug):
    pos = run_dump(steps, bug)
    t = math.tan(math.radians(30))
    x = 540 + pos[0]/pos[2]/(t*1080/1920)*540
    y = 960 + pos[1]/pos[2]/t*960
    return steps + f'  - tap: [{x:.0f}, {y:.0f}]\n  - expect: {{object: "{bug}", exists: false}}\n'

head = open(sys.argv[1]).read()
kind = sys.argv[2]
steps = head
if kind == 'won':
    for k, c in enumerate(["Red", "Orange", "Yellow", "Blue", "Purple"]):
        steps = touch(steps, c, f"{c} is asked: the catcher is brought to it.",
                      f'  - expect: {{object: "Canvas/Points/Value", field: "Text.text", equals: "{k+1}"}}\n'
                      '  - expect: {object: "Canvas/Lives/Value", field: "Text.text", equals: "3"}\n')
        steps += '  - wait: 6\n' if k < 4 else ''
    steps += '''  # Every colour is fed: the game is won. The bugs on the gem are tapped away.
  - expect: {object: "WinSparkles", active: true}
  - marker: {target: "ImageTarget", status: tracked, position: [0, -0.04, 0.3], rotation: [-30, 0, 0]}
'''
    steps = tap(steps, "ImageTarget/Swarm/Bug3")
    steps += '  - expect: {object: "ImageTarget/Swarm/Splat3", active: true}\n'
    steps = tap(steps, "ImageTarget/Swarm/Bug2")
    steps += '''  - wait: 5
  - expect: {scene_path: "Scenes/Score/99 - Score 1"}
  - expect: {object: "Canvas/Message", field: "Text.text", equals: "Congratulations! You fed all the butterflies!"}
  - expect: {object: "Canvas/Points/Value", field: "Text.text", equals: "5"}
  - click: "Canvas/Replay"
  - frames: 1
  - expect: {scene_path: "Scenes/CatchButterfyGame/CatchButterfly"}
'''
else:
    for k, c in enumerate(["Orange", "Yellow", "Orange"]):
        steps = touch(steps, c, f"Red is asked, {c} touched: the flower spins and a life goes.",
                      f'  - expect: {{object: "Canvas/Lives/Value", field: "Text.text", equals: "{2-k}"}}\n'
                      '  - expect: {object: "Canvas/Points/Value", field: "Text.text", equals: "0"}\n'
                      '  - expect: {type: ButterflyFlower, field: spin, equals: true}\n')
        steps += '  - wait: 0.5\n' if k < 2 else ''
    steps += '''  - wait: 1
  - expect: {scene_path: "Scenes/Score/99 - Score 1"}
  - expect: {object: "Canvas/Message", field: "Text.text", equals: "Well played! Have another go and catch even more."}
'''
open(sys.argv[3],'w').write(steps)
