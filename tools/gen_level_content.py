#!/usr/bin/env python3
"""Rewrites all of the single-player level's content under assets/: maps, characters, enemies,
bosses, guns, bullets, effects, props and the home scene's layout. Each part has its own
generator (tools/gen_maps.py, gen_actors.py, gen_guns.py, gen_effects.py, gen_home_scene.py)
that can also be run alone; every run writes the same files.

    python3 tools/gen_level_content.py
"""

import sys

import gen_actors
import gen_effects
import gen_guns
import gen_home_scene
import gen_maps


def main():
    for generator in (gen_maps, gen_actors, gen_guns, gen_effects, gen_home_scene):
        status = generator.main()
        if status:
            return status
    return 0


if __name__ == "__main__":
    sys.exit(main())
