#!/usr/bin/env bash
# Renders chosen moments of the game under a virtual display into docs/screenshots/, through the
# game's automation console: the main menu, the store, career level 1 at its start, a city street
# in daylight with people standing in it, the same street at night, the plaza from above, a
# fight on the plaza (the hero mid-punch beside a thug), an open-world street under its night
# sky with a car's headlights on, and the hero getting into the player's car and riding in it. Each
# moment is a console script below; a moment whose script gets an error answer fails the run, so a
# renamed object never leaves a stale picture. Each picture is then shrunk by tools/shrink_png.py
# (BITS per channel, default 5) to keep the repository small.
#
#   tools/make_screenshots.sh [MOMENT...]     (default: all; GAME=path/to/game to pick a build)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
game="${GAME:-$root/build/release/app/game}"
out="$root/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# A free camera for the shot: the gameplay camera follows the hero, so it steps aside.
camera() {  # x y z pitch yaw
  cat <<EOF
spawn Camera ShotCamera
call PlayerCamera.SetActive false
set ShotCamera:Transform.localPosition [$1, $2, $3]
set ShotCamera:Transform.localRotation [$4, $5, 0]
EOF
}

moment_menu() {
  cat <<EOF
load MenuScene
wait 3
EOF
}

moment_store() {
  cat <<EOF
load MenuScene
wait 1
click Canvas/MenuPanel/Play
wait 2
EOF
}

# Career level 1's three enemies stepped onto the plaza's corner and the street beside it, seen
# from the crossing, once the objective text has gone.
moment_city_street() {
  cat <<EOF
load Gameplay
wait 9
set Levels/Career1/Enemy1:Transform.localPosition [8, 0.15, -54.5]
set Levels/Career1/Enemy2:Transform.localPosition [15, 0.15, -46]
set Levels/Career1/Enemy3:Transform.localPosition [12, 0, -60]
set Levels/Career1/Enemy1:Transform.localRotation [0, 200, 0]
set Levels/Career1/Enemy2:Transform.localRotation [0, 240, 0]
set Levels/Career1/Enemy3:Transform.localRotation [0, 280, 0]
$(camera -1 1.8 -64 4 72)
EOF
}

# Career level 1 as the player first sees it, through the gameplay camera behind the hero.
moment_level_start() {
  cat <<EOF
load Gameplay
wait 9
EOF
}

moment_city_plaza() {
  cat <<EOF
load Gameplay
wait 9
$(camera 60 40 -90 35 330)
EOF
}

# The hero squared up to a thug of career level 1 on the plaza, caught a fifth of a second into
# a right punch, through the gameplay camera behind the hero.
moment_fight() {
  cat <<EOF
load Gameplay
wait 9
set Levels/Career1/Enemy2:Transform.localPosition [15, 0.15, -46]
set Hero0:Transform.localPosition [13.9, 0.15, -46]
set Hero0:Transform.localRotation [0, 90, 0]
wait 1
call Hero0:Animation.SetTrigger punchR
frames 9
EOF
}

# Traffic on the city's west avenue, both ways, from above the kerb.
moment_traffic() {
  cat <<EOF
load Gameplay
wait 9
$(camera -182 5 78 12 200)
EOF
}

# A traffic car just wrecked in the avenue: the burnt shell, flames and smoke, traffic held up behind.
moment_wreck() {
  cat <<EOF
load Gameplay
wait 8
call Traffic/Traffic1:TrafficCar.Wreck
wait 2
$(camera -184.5 3 55 12 198)
EOF
}

# The monster form a third of a second into a jump on the plaza, the thugs of career level 1
# walking up to it, through the gameplay camera.
moment_monster_jump() {
  cat <<EOF
load Gameplay
wait 9
click GameScreen/GameplayUI/Transform1
wait 3
key tap space
frames 20
EOF
}

# The hero holding the plaza's throwable car over his head, the Throw button showing and the
# thugs closing in, seen from in front of him and to the side.
moment_car_overhead() {
  cat <<EOF
load Gameplay
wait 9
key down a
wait 3.5
key up a
frames 2
click GameScreen/GameplayUI/LiftButton
wait 1
$(camera 19.5 2.2 -48.5 -6 322)
EOF
}

# The hero by the driver's door of the player's car of career level 1, the car-in button pressed.
at_the_car() {
  cat <<EOF
load Gameplay
wait 9
set Hero0:Transform.localPosition [29, 0.15, -60]
frames 3
click TouchControls/CarEnter
EOF
}

# The car-entry rig dressed as the hero has walked to the driver's door and is half-way into the
# get-in clip, hand on the handle and the door swung open; seen from the pavement beside the door.
moment_car_get_in() {
  at_the_car
  cat <<EOF
wait 1.9
$(camera 26.2 1.9 -62.2 12 48)
EOF
}

# Seated in the driven car: the rig rides in the driver's seat, seen through the cabin glass from
# the pavement as the car pulls away, with the car controls up.
moment_car_seated() {
  at_the_car
  cat <<EOF
wait 2.4
key down w
wait 1.1
key up w
$(camera 22.5 1.7 -62.5 8 40)
EOF
}

# The same street at night: the night sky set through the console lights windows, lamps and cars.
moment_city_night() {
  moment_city_street
  echo "set static RenderSettings.skybox material:sky3"
}

# A guard of career level 6 on its round through the park, heading back to its post, seen from the
# path ahead of it.
moment_guard_patrol() {
  cat <<EOF
set static LevelSystem.Career_Level_No 6
load Gameplay
wait 12.6
$(camera 106 1.5 94.6 6 295)
EOF
}

# Open-world level 9, whose record names the night sky: lit windows, street lamps, and the
# player's car with its engine running, its headlights lighting the street ahead, seen from the
# road in front of it.
moment_night_sky() {
  cat <<EOF
load Gameplay
frames 2
set @GameManager.Game_Mode OpenWorld
set static LevelSystemStatics.OpenWorld_Level_No 9
load Gameplay
wait 6
call PlayerCar:CarPhysics.StartEngine
$(camera -36 1.6 131 5 70)
EOF
}

# Open-world level 1 as it begins: the green start beacon on the sidewalk ahead of the hero, the
# gold end beacon beyond it, and the mission's objective typed onto the screen.
moment_start_marker() {
  cat <<EOF
load Gameplay
frames 2
set @GameManager.Game_Mode OpenWorld
set static LevelSystemStatics.OpenWorld_Level_No 1
load Gameplay
wait 2
call Levels/Open1/Mission:OpenWorldManager.Show_Objectives
wait 5.2
EOF
}

moments=("$@")
[ ${#moments[@]} -eq 0 ] && moments=(menu store level_start fight monster_jump car_overhead city_street city_night city_plaza traffic wreck guard_patrol night_sky start_marker car_get_in car_seated)
for name in "${moments[@]}"; do
  script="$work/$name.script"
  { "moment_$name"; echo "frames 3"; echo "screenshot $out/$name.png"; echo "quit"; } >"$script"
  answers="$(xvfb-run -a -s "-screen 0 1280x720x24" "$game" --content "$root/content" \
    --data-dir "$work/data_$name" --script "$script" 2>"$work/$name.log")"
  if grep -q '"ok":false' <<<"$answers"; then
    echo "$name: the script got an error answer:" >&2
    grep '"ok":false' <<<"$answers" >&2
    exit 1
  fi
  python3 "$root/tools/shrink_png.py" "$out/$name.png" "${BITS:-5}"
  echo "wrote $out/$name.png ($(($(stat -c %s "$out/$name.png") / 1024)) kB)"
done
