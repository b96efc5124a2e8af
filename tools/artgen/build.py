"""Writes every sprite SVG and sprites.json into the sprites folder."""
import json, os, sys, glob
sys.path.insert(0, os.path.dirname(__file__))
import common
import ground

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'sprites')
MODULES = [ground]
for extra in ('barriers', 'castle', 'enemies', 'towers', 'fx', 'ui', 'powerfx', 'tutorial', 'awards', 'store', 'bird', 'rating'):
    if os.path.exists(os.path.join(os.path.dirname(__file__), extra + '.py')):
        MODULES.append(__import__(extra))
for m in MODULES:
    m.build()
os.makedirs(OUT, exist_ok=True)
for old in glob.glob(os.path.join(OUT, '*.svg')):
    if os.path.basename(old) not in common.FILES:
        os.remove(old)
for name, text in common.FILES.items():
    with open(os.path.join(OUT, name), 'w') as fh:
        fh.write(text)
doc = {'pixelsPerUnit': 160, 'sprites': dict(sorted(common.SPRITES.items())), 'sets': common.SETS}
with open(os.path.join(OUT, 'sprites.json'), 'w') as fh:
    fh.write('{\n  "pixelsPerUnit": 160,\n  "sprites": {\n')
    items = list(doc['sprites'].items())
    for i, (k, v) in enumerate(items):
        fh.write('    %s: %s%s\n' % (json.dumps(k), json.dumps(v), ',' if i + 1 < len(items) else ''))
    fh.write('  },\n  "sets": {\n')
    items = list(doc['sets'].items())
    for i, (k, v) in enumerate(items):
        fh.write('    %s: %s%s\n' % (json.dumps(k), json.dumps(v), ',' if i + 1 < len(items) else ''))
    fh.write('  }\n}\n')
print(len(common.SPRITES), 'sprites,', len(common.SETS), 'sets')
