#!/usr/bin/env python3
# Writes the level templates (assets/levels/LevelN.json) and their level data assets
# (assets/data/levels/LevelN.json) from the compact layouts at the bottom of this file, and prints
# each level's length, running time at the squad's speed and the kinds of objects on it.
# Edit a layout here and run `python3 assets/levels/generate_levels.py`; the JSON is the output.
import json, math, os, sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SPEED = 8.0  # ElectricCharacterController.normalMovementSpeed of every form
T = 'templates/track/'
M = 'levels/materials/'


def fmt(o, ind=0):
    """JSON with small arrays and flat dicts kept on one line, so a level reads top-down."""
    s = json.dumps(o)
    if len(s) + ind <= 100 and not (isinstance(o, dict) and any(isinstance(v, (dict, list)) and len(json.dumps(v)) > 40 for v in o.values())):
        return s
    pad = '  ' * (ind + 1)
    if isinstance(o, dict):
        items = [pad + json.dumps(k) + ': ' + fmt(v, ind + 1) for k, v in o.items()]
        return '{\n' + ',\n'.join(items) + '\n' + '  ' * ind + '}'
    if isinstance(o, list):
        return '[\n' + ',\n'.join(pad + fmt(v, ind + 1) for v in o) + '\n' + '  ' * ind + ']'
    return s


def mat(name):
    return {'asset': M + name + '.json'}


def cube(size, pos, slot=None):
    p = {'shape': 'cube', 'size': size, 'position': pos}
    if slot is not None:
        p['slot'] = slot
    return p


def renderer(parts, mats, slots=None):
    f = {'parts': parts}
    if slots:
        f['slots'] = slots
    return {'type': 'MeshRenderer', 'fields': {'mesh': {'type': 'Mesh', 'fields': f},
                                               'sharedMaterials': mats}}


KINDS = {'rate': 'FireRate', 'dist': 'BulletDistance', 'triple': 'TripleBullet', 'money': 'Money',
         'crit': 'CriticalChance', 'speed': 'MovementSpeed', 'dmg': 'Damage'}
ICONS = {'FireRate': 'IconFireRate', 'BulletDistance': 'IconBulletDistance',
         'TripleBullet': 'IconTripleBullet', 'Money': 'IconMoney',
         'CriticalChance': 'IconCriticalChance', 'MovementSpeed': 'IconMovementSpeed',
         'Damage': 'IconDamage'}


class Level:
    def __init__(self, n, sky, fog, ground):
        self.n = n
        self.sky, self.fog, self.ground = sky, fog, ground
        self.objs = []
        self.z = 0.0
        self.count = {}
        self.kinds = set()
        self.end = None
        self.base = 0.0  # where the squad starts
        self.k = 1.25 + 0.025 * (n - 1)  # stretch: the layouts below are written short

    def name(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        return '%s%d' % (base, self.count[base])

    def inst(self, tmpl, base, x, z, set_=None, kind=None, extra=None):
        o = {'instance': T + tmpl + '.json', 'name': self.name(base), 'position': [x, 0, z]}
        if set_:
            o['set'] = set_
        if extra:
            o.update(extra)
        self.objs.append(o)
        self.kinds.add(kind or tmpl)
        return o

    # --- track objects --------------------------------------------------------------------
    def door(self, x, z, kind, value, step=1, locked=False, lock=5):
        z = round(z * self.k + self.base, 1)
        k = KINDS[kind]
        dc = {'doorType': k, 'doorValue': value, 'doorChangeValue': step}
        if locked:
            dc.update({'isLocked': True, 'lockHealth': lock})
        s = {'DoorController': dc,
             'Icon:MeshRenderer': {'sharedMaterials': [{'asset': T + 'materials/' + ICONS[k] + '.json'}]}}
        self.inst('Door', 'Door', x, z, s, kind='LockedDoor' if locked else ('MoneyDoor' if k == 'Money' else 'Door'))

    # Doors are 2.4 wide: at x = +-1.8 the two triggers leave 1.2 between them, more than the
    # squad's width, so one pass takes one door at most (or none, straight down the middle).
    DOOR_X = 1.8

    def doors(self, z, left, right):
        self.door(-self.DOOR_X, z, *left)
        self.door(self.DOOR_X, z, *right)

    def obstacle(self, x, z):
        z = round(z * self.k + self.base, 1)
        self.inst('Obstacle', 'Obstacle', x, z)

    def stickman(self, x, z, hp=5):
        z = round(z * self.k + self.base, 1)
        self.inst('Stickman', 'Stickman', x, z, {'HealthSystem': {'maxHealth': hp}} if hp != 5 else None)

    def mover(self, x, z, dx=2):
        z = round(z * self.k + self.base, 1)
        self.inst('MovingObstacle', 'MovingObstacle', x, z,
                  {'Obstacle:MoveObstacleWhenNearby': {'movementDirection': [dx, 0, 3]}} if dx != 2 else None)

    def armed(self, x, z, hp=10):
        hp = min(hp, 8 if self.n <= 6 else 4 + self.n // 2)
        z = round(z * self.k + self.base, 1)
        # a slower, shorter-ranged gun than the template's: the squad can close in between shots
        rate = 2.2 if self.n < 8 else 1.9
        self.inst('ArmedObstacle', 'ArmedObstacle', x, z, {'HealthSystem': {'maxHealth': hp},
                  'Gun:WeaponWithBulletController': {'fireRate': rate, 'bulletDistance': 0.35}})

    def area(self, z, value=7, delay=0.5, length=12):
        """A voltage area `length` long (the template's is 8): `value` volts every `delay` s."""
        z = round(z * self.k + self.base, 1)
        self.inst('VoltageArea', 'VoltageArea', 0, z,
                  {'VoltageAreaController': {'increaseValue': value, 'increaseDelay': delay}},
                  extra={'scale': [1, 1, round(length / 8.0, 3)]} if length != 8 else None)

    def clock(self, x, z, value=2):
        z = round(z * self.k + self.base, 1)
        self.inst('VoltageClock', 'VoltageClock', x, z,
                  {'VoltageClockController': {'increaseValue': value}} if value != 2 else None)

    def turret(self, x, z, dmg=3):
        z = round(z * self.k + self.base, 1)
        name = self.name('Turret')
        self.objs.append({'instance': T + 'Turret.json', 'name': name, 'position': [x, 0, z],
                          'rotation': [0, 180 if z else 0, 0],
                          'set': {'TargetShooterGunController': {'target': {'ref': 'Squad', 'component': 'Transform'}, 'damage': dmg}}})
        self.objs.append({'name': name + 'Trigger', 'layer': 'Area', 'position': [0, 1, z - 18],
                          'components': [
                              {'type': 'BoxCollider', 'fields': {'size': [6, 2, 1], 'isTrigger': True}},
                              {'type': 'ColliderEventCaller', 'fields': {'onTriggerEnter': [
                                  {'target': {'ref': name, 'component': 'TargetShooterGunController'}, 'method': 'Fire'}]}}]})
        self.kinds.add('Turret')

    def charge(self, z, batteries, values, fill=10, start=5):
        """Batteries to shoot and pick up, the pallet lane beside the track, and the fill doors.
        Each battery starts `start` charged: any one picked up opens the first door (its
        threshold is `start` at most); shooting them fills the others."""
        z = round(z * self.k + self.base, 1)
        self.inst('Palet', 'Palet', 0, z - 4, kind='Palet')
        for i, x in enumerate(batteries):
            self.inst('Battery', 'Battery', x, z + 6 * i,
                      {'FillableElectric': {'maxFilledValue': fill, 'filledValue': start}})
        gz = z + 6 * len(batteries) + 22
        self.inst('FillDoorGroup', 'FillDoors', 0, gz, {'ElectricFillDoorController': {'doorValues': values}})
        assert fill * len(batteries) >= max(values), (self.n, 'fill doors unreachable')
        assert start >= min(values), (self.n, 'one battery opens no door')
        return (gz - self.base) / self.k

    def warzone(self, z, hp=60, delay=5, dmg=5):
        z = round(z * self.k + self.base, 1)
        s = {'Enemy:HealthSystem': {'maxHealth': hp},
             'Enemy:WarzoneEnemyController': {'attackDelay': delay, 'attackDamage': dmg},
             'TurretLeft:TargetShooterGunController': {'target': {'ref': 'Squad', 'component': 'Transform'}},
             'TurretRight:TargetShooterGunController': {'target': {'ref': 'Squad', 'component': 'Transform'}}}
        self.inst('Warzone', 'Warzone', 0, z, s)
        self.kinds.add('Turret')

    def fireworks(self, z):
        z = round(z * self.k + self.base, 1)
        # the field is authored 8 wide; narrowed to the squad's reach so every plate can be taken
        self.inst('FireworkArea', 'Fireworks', 0, z, extra={'scale': [0.7, 1, 1]})

    def tutorial(self, z, group):
        z = round(z * self.k + self.base, 1)
        self.objs.append({'name': 'Tutorial' + group, 'layer': 'Area', 'position': [0, 1, z],
                          'components': [
                              {'type': 'BoxCollider', 'fields': {'size': [6, 2, 1], 'isTrigger': True}},
                              {'type': 'TutorialTrigger', 'fields': {'tutorialSectionsGroup': {'asset': 'data/tutorial/%s.json' % group}}}]})
        self.kinds.add('Tutorial')

    def final(self, z, rows):
        z = round(z * self.k + self.base, 1)
        props = [{'health': h, 'money': m} for h, m in rows]
        self.inst('FinalScene', 'FinalScene', 0, z, {'FinalSceneController': {'breakableObjectProperties': props}})
        self.end = z + 6 + 5 * (len(rows) + 1) - 5

    def finish(self, z):
        z = round(z * self.k + self.base, 1)
        self.end = z
        self.objs.append({'name': 'Finish', 'tag': 'Finish', 'layer': 'Area', 'position': [0, 1, z],
                          'components': [{'type': 'BoxCollider', 'fields': {'size': [6, 2, 1], 'isTrigger': True, 'isStatic': True}}],
                          'children': [{'name': 'Line', 'position': [0, -0.99, 0], 'components': [
                              renderer([cube([6, 0.02, 1.2], [0, 0, 0])], [mat('FinishLine')])]},
                              {'name': 'Arch', 'position': [0, -1, 0], 'components': [
                                  renderer([cube([0.3, 5, 0.3], [-3.3, 2.5, 0]), cube([0.3, 5, 0.3], [3.3, 2.5, 0]),
                                            cube([7, 0.4, 0.3], [0, 5, 0])], [mat('RailGlow')])]}]})

    # --- the level file ----------------------------------------------------------------------
    def build(self):
        start = min(self.base - 10, -70.0 if self.base else -10.0)
        L = self.end + 40 - start
        mid = start + L / 2
        # long strips are cut into 40 m pieces: one part per piece keeps every triangle short
        pieces = [(start + 40 * i, min(40.0, start + L - (start + 40 * i))) for i in range(int(math.ceil(L / 40)))]

        def strip(size_xy, x, y, slot=None):
            return [cube([size_xy[0], size_xy[1], ln], [x, y, z0 + ln / 2 - mid], slot) for z0, ln in pieces]
        ground = {'name': 'Track', 'layer': 'Ground', 'position': [0, -0.1, mid], 'components': [
            renderer(strip((6, 0.2), 0, 0), [mat('Floor')]),
            {'type': 'BoxCollider', 'fields': {'size': [6, 0.2, L], 'isStatic': True}}],
            'children': [{'name': 'Lanes', 'position': [0, 0.105, 0], 'components': [renderer(
                strip((0.06, 0.01), -1, 0) + strip((0.06, 0.01), 1, 0) +
                [cube([6, 0.01, 0.12], [0, 0, -L / 2 + 10 + 20 * i]) for i in range(int(L // 20))],
                [mat('LaneLine')])]}]}
        rails = []
        for side, x in (('Left', -3.1), ('Right', 3.1)):
            rails.append({'name': 'Rail' + side, 'layer': 'Ground', 'position': [x, 0.25, mid], 'components': [
                renderer(strip((0.2, 0.5), 0, 0, 0) + strip((0.12, 0.08), 0, 0.29, 1),
                         [mat('RailBase'), mat('RailGlow')]),
                {'type': 'BoxCollider', 'fields': {'size': [0.2, 0.5, L], 'isStatic': True}}]})
        # neon towers beyond the rails: cheap boxes with glowing caps, alternating colours
        parts, caps = [], []
        i = 0
        for z in range(int(self.base) - 10, int(self.end) + 60, 14):
            for side in (-1, 1):
                h = 3 + ((z * 7 + side * 13 + self.n * 5) % 9)
                x = side * (7 + ((z + self.n) % 3) * 1.5)
                parts.append(cube([2.2, h, 2.2], [x, h / 2 - 0.5, z], 0))
                caps.append(cube([2.3, 0.25, 2.3], [x, h - 0.4, z], 1 + (i % 2)))
                i += 1
        city = {'name': 'City', 'components': [renderer(parts + caps, [mat('TowerBody'), mat('TowerCyan'), mat('TowerMagenta')])]}
        sq = {'instance': 'templates/player/Squad.json', 'name': 'Squad', 'position': [0, 0, self.base],
              'set': {'PlayerStateTransition': {'inGameCameraPoint': {'ref': 'CameraRig/InGameCameraPoint'}}}}
        rig = {'name': 'CameraRig', 'position': [0, 0, self.base], 'components': [{'type': 'ObjectFollower', 'fields': {
            'target': {'ref': 'Squad', 'component': 'Transform'}, 'smoothFollow': True, 'smoothTime': 5.0,
            'followOnX': False, 'followOnY': True, 'followOnZ': True}}],
            'children': [{'name': 'Main Camera', 'tag': 'MainCamera', 'position': [0, 4, -6.5], 'rotation': [22, 0, 0],
                          'components': [{'type': 'Camera', 'fields': {'fieldOfView': 60, 'farClipPlane': 160}}]},
                         {'name': 'InGameCameraPoint', 'position': [0, 9, -11], 'rotation': [27, 0, 0]}]}
        # The door looks and the tutorial manager belong to the game scene, not to each level.
        managers = []
        sky, ground_c = self.sky, self.ground
        root = {'name': 'Level%d' % self.n, 'components': [{'type': 'Level', 'fields': {
            'skybox': {'type': 'Material', 'name': 'Sky%d' % self.n, 'fields': {'shader': 'Skybox', 'colors': {
                '_SkyTint': sky + [1], '_GroundColor': ground_c + [1]}}},
            'fog': True, 'fogColor': self.fog + [1], 'fogStartDistance': 25.0, 'fogEndDistance': 120.0}}],
            'children': [sq, rig] + managers + self.objs + [ground] + rails + [city]}
        return root

    def write(self):
        with open('%s/levels/Level%d.json' % (ROOT, self.n), 'w') as f:
            f.write(fmt(self.build()) + '\n')
        with open('%s/data/levels/Level%d.json' % (ROOT, self.n), 'w') as f:
            f.write(fmt({'type': 'LevelData', 'name': 'Level%d' % self.n,
                         'fields': {'LevelTemplate': {'template': 'levels/Level%d.json' % self.n}}}) + '\n')
        return (self.end - self.base) / SPEED


def palette(n):
    # a blue-violet night that drifts from deep blue towards magenta over the levels
    t = (n - 1) / 11.0
    sky = [round(0.10 + 0.12 * t, 3), round(0.08 + 0.02 * math.sin(n), 3), round(0.30 - 0.06 * t, 3)]
    fog = [round(0.08 + 0.10 * t, 3), round(0.06, 3), round(0.20 - 0.03 * t, 3)]
    ground = [0.02, 0.02, round(0.06 + 0.02 * t, 3)]
    return sky, fog, ground


def L(n):
    return Level(n, *palette(n))


levels = []

# 1: easy, taught on the track: steer, shoot the doors, voltage. Nothing that hurts stands in
# the lane the squad starts in. It is laid out 150 m down the track, clear of the ground near the
# origin that tests use for their own objects while level 1 is loaded.
l = L(1)
l.base = 150.0
l.tutorial(2, 'SteerGroup')
l.doors(30, ('rate', 2), ('dist', 2))
l.tutorial(42, 'ShootDoorsGroup')
l.doors(65, ('rate', -2), ('money', 20))
l.obstacle(-2, 90); l.stickman(2, 100)
l.area(115)
l.doors(140, ('dist', 3), ('rate', 3))
l.clock(0, 165)
l.obstacle(2, 185); l.stickman(-2, 195)
l.doors(215, ('money', 30), ('rate', 2))
l.finish(245)
levels.append(l)

# 2: batteries and fill doors, a locked door
l = L(2)
l.doors(30, ('rate', 2), ('dmg', 2))
l.obstacle(1.5, 50); l.stickman(-1.5, 58)
gz = l.charge(75, [-1.5, 1.5, 0], [5, 12, 20])
l.doors(gz + 25, ('dist', 3), ('rate', 3, 1, True, 4))
l.area(gz + 45)
l.stickman(0, gz + 70); l.obstacle(-1.5, gz + 85)
l.doors(gz + 100, ('money', 30), ('dmg', 2))
l.finish(gz + 130)
levels.append(l)

# 3: moving obstacles, clocks, the firework field and the prizes
l = L(3)
l.doors(30, ('rate', 3), ('triple', 1))
l.mover(-2, 55)
l.clock(-1.5, 75); l.clock(1.5, 85)
l.doors(105, ('dist', 2), ('money', 40))
l.mover(2, 130, -2); l.stickman(0, 140)
l.area(155)
l.fireworks(180)
l.final(205, [(5, 10), (10, 20), (20, 40)])
levels.append(l)

# 4: locks and guns
l = L(4)
l.doors(30, ('rate', 3), ('crit', 5))
l.armed(0, 60, 8)
l.doors(85, ('dmg', 2, 1, True, 6), ('dist', 2))
gz = l.charge(105, [1.5, -1.5, 1.5], [5, 12, 20])
l.area(gz + 20)
l.stickman(-1.5, gz + 45, 8); l.stickman(1.5, gz + 50, 8)
l.doors(gz + 70, ('money', 40), ('rate', -3))
l.final(gz + 95, [(8, 15), (15, 30), (30, 60)])
levels.append(l)

# 5: the warzone
l = L(5)
l.doors(30, ('rate', 3), ('dmg', 3))
l.stickman(-1.5, 55); l.stickman(1.5, 60)
l.area(75)
l.warzone(100, 30)
l.doors(175, ('money', 50), ('dist', 3))
l.obstacle(0, 195); l.clock(1.5, 210)
l.doors(230, ('crit', 5), ('rate', 2, 1, True, 6))
l.finish(270)
levels.append(l)

# 6: turrets along the track, movers, fireworks and money
l = L(6)
l.doors(30, ('money', -10, 2), ('rate', 3))
l.turret(-4, 70)
l.mover(-2, 80); l.mover(2, 105, -2)
l.doors(125, ('triple', 1), ('dist', 3))
l.turret(4, 150)
l.area(160)
l.doors(185, ('money', 50), ('dmg', 3))
l.fireworks(210)
l.final(235, [(10, 20), (20, 40), (40, 80)])
levels.append(l)

# 7: charge twice, guns and clocks
l = L(7)
l.doors(30, ('crit', -5, 2), ('triple', 1, 1, True, 5))
gz = l.charge(50, [-1.5, 1.5, -1.5, 1.5], [5, 14, 24])
l.armed(-1.5, gz + 25, 14)
l.clock(1.5, gz + 40); l.clock(-1.5, gz + 55)
l.doors(gz + 75, ('dmg', 3), ('money', 40))
l.stickman(0, gz + 95, 10); l.obstacle(1.5, gz + 105)
l.final(gz + 125, [(12, 25), (25, 50), (50, 100)])
levels.append(l)

# 8: warzone, locked doors, movers, fireworks
l = L(8)
l.doors(30, ('rate', 4), ('dist', 2, 1, True, 8))
l.mover(-2, 55); l.mover(2, 70, -2)
l.area(85)
l.warzone(110, 40, 4.5)
l.doors(185, ('money', 60), ('dmg', 3, 1, True, 8))
l.fireworks(205)
l.armed(1.5, 240, 14)
l.final(260, [(15, 30), (30, 60), (60, 120)])
levels.append(l)

# 9: a bit of everything, tighter
l = L(9)
l.doors(28, ('rate', -4), ('dmg', 3))
l.obstacle(-1.5, 45); l.obstacle(1.5, 60); l.stickman(0, 70, 12)
gz = l.charge(85, [0, -1.5, 1.5], [5, 14, 24], 12)
l.turret(-4, gz + 35)
l.mover(2, gz + 40, -2)
l.doors(gz + 60, ('crit', 5, 1, True, 8), ('money', 60))
l.clock(0, gz + 80)
l.armed(-1.5, gz + 100, 16)
l.final(gz + 120, [(20, 40), (40, 80), (80, 160)])
levels.append(l)

# 10: guns everywhere
l = L(10)
l.doors(30, ('rate', 4), ('triple', 1))
l.armed(1.5, 55, 16)
l.turret(4, 80)
l.area(90)
l.warzone(115, 45, 4)
l.doors(190, ('money', -10, 3), ('dist', 3))
l.stickman(-1.5, 210, 10); l.stickman(1.5, 215, 10)
l.turret(-4, 245)
l.final(255, [(8, 40), (50, 100), (100, 200)])
levels.append(l)

# 11: fill doors twice, movers, strong stickmen, fireworks
l = L(11)
l.doors(30, ('rate', 4), ('dmg', 4, 1, True, 10))
gz = l.charge(50, [-1.5, 1.5, 0], [5, 14, 24], 12)
l.area(gz + 8)
l.mover(-2, gz + 20); l.stickman(1.5, gz + 30, 18)
gz = l.charge(gz + 45, [1.5, -1.5, 1.5, -1.5], [5, 16, 28], 12)
l.doors(gz + 20, ('money', 80), ('crit', 8))
l.fireworks(gz + 40)
l.final(gz + 65, [(30, 60), (60, 120), (120, 240)])
levels.append(l)

# 12: the gauntlet
l = L(12)
l.k = 1.4
l.doors(30, ('rate', 5), ('dmg', 3, 1, True, 8))
l.armed(-1.5, 55, 20); l.armed(1.5, 70, 20)
l.turret(-4, 90); l.turret(4, 100)
l.area(105)
l.warzone(130, 45, 5, 6)
l.doors(205, ('dmg', 4, 1, True, 12), ('money', 100))
l.mover(-2, 225); l.mover(2, 240, -2); l.clock(0, 255)
l.stickman(0, 270, 20)
l.final(285, [(40, 80), (80, 160), (160, 320)])
levels.append(l)

if __name__ == '__main__':
    seen = {}
    for lv in levels:
        secs = lv.write()
        print('Level%-3d %5.0f m  %4.1f s  %s' % (lv.n, lv.end - lv.base, secs, ', '.join(sorted(lv.kinds))))
        for k in lv.kinds:
            seen.setdefault(k, []).append(lv.n)
    for k, v in sorted(seen.items()):
        print('%-16s %s' % (k, v))
