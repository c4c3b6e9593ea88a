# Groups of sources compiled together as one file each (a unity build), in the targets where that
# pays: each group parses the shared headers and emits the inline code they carry once, not once
# per file. Only the files listed are grouped; every other source, a new one included, is compiled
# on its own, so adding a file never regroups others. Two files may share a group only when they
# have no file-local names in common (many keep a kTag, a Flat() or a System() of their own in
# an unnamed namespace), and a file whose outside types hold a type of its unnamed namespace (a
# test fixture there, say) stays alone: GCC warns of that in any file but the one compiled. A file
# that gains such a name is taken out of its group.
# Configure with -DUNITY_GROUPS=OFF to compile every file on its own.
option(UNITY_GROUPS "Compile the listed groups of sources together" ON)

# unity_group(TARGETS NUMBER FILE...): the files (from the source root) make group NUMBER of the
# targets, a list when the targets share the sources (a file's group is one for all of them).
function(unity_group targets number)
  if(NOT UNITY_GROUPS)
    return()
  endif()
  list(GET targets 0 _first)
  if(NOT TARGET ${_first})
    return()
  endif()
  set_target_properties(${targets} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  list(TRANSFORM ARGN PREPEND "${CMAKE_SOURCE_DIR}/")
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${targets} PROPERTIES UNITY_GROUP ${_first}_${number})
endfunction()

unity_group(gamecode 0
  character/animator_events.cpp character/animator_movement.cpp character/camera_controller.cpp
  character/camera_orbit_center_info.cpp character/car_buttons.cpp character/car_physics.cpp
  character/cgui.cpp character/character.cpp)
unity_group(gamecode 1
  character/character_interaction.cpp character/character_ragdoll_controller.cpp
  character/fixed_touch_field.cpp character/ik_controller.cpp character/input_manager.cpp
  character/interaction.cpp character/interaction_car.cpp character/interactive_object.cpp)
unity_group(gamecode 2
  character/inventory.cpp character/rig_outfit.cpp character/skill.cpp character/wheel_rotation.cpp
  character/wing.cpp combat/ai_chaser.cpp combat/ai_manager.cpp combat/back_trigger.cpp)
unity_group(gamecode 3
  combat/car_lift.cpp combat/car_update.cpp combat/chase_player_car.cpp combat/check_point.cpp
  combat/enemy_ai.cpp combat/enter_car.cpp combat/health_controller.cpp combat/hero_hurt.cpp)
unity_group(gamecode 4
  combat/kill_everything.cpp combat/level1_manager.cpp combat/lift_car_wreck.cpp combat/lift_zone.cpp
  combat/look_at_camera.cpp combat/mission_car.cpp combat/monster_player.cpp combat/move_camera.cpp)
unity_group(gamecode 5
  combat/on_takedamage.cpp combat/open_world_manager.cpp combat/patrol_guard.cpp combat/pick_ip_item.cpp
  combat/play_buttons_hander.cpp combat/player_handler.cpp combat/raycast_test.cpp)
unity_group(gamecode 6
  combat/runtime_road_mat.cpp combat/simple_enemy_ai_behavior.cpp combat/sky_box_runtime.cpp
  combat/special_attack_loading.cpp combat/task_manager.cpp combat/throwing_car_module.cpp
  combat/traffic_spawner.cpp)
unity_group(gamecode 7
  combat/weapon_damage.cpp common/sprite_lookup.cpp common/text_anim.cpp common/text_format.cpp
  frontend/button_animation.cpp frontend/evr_loader.cpp)
unity_group(gamecode 8
  frontend/game_loading.cpp frontend/in_app_controler.cpp frontend/level_index.cpp
  frontend/level_system.cpp frontend/loading.cpp frontend/loading_bar.cpp frontend/loading_scene.cpp
  frontend/local_day.cpp)
unity_group(gamecode 9
  frontend/menu.cpp frontend/mission_selection.cpp frontend/on_animation.cpp frontend/open_buttons.cpp
  frontend/player_manager.cpp frontend/player_selection.cpp
  frontend/preview_switchers.cpp)
unity_group(gamecode 10
  frontend/scene_link.cpp frontend/share_app_link.cpp frontend/skin_controller.cpp
  frontend/start_loading.cpp level/enemy_badge.cpp level/enemy_counter.cpp)
unity_group(gamecode 11
  level/game_system.cpp level/game_system_controls.cpp level/level_anchors.cpp)
unity_group(gamecode 12
  level/ui_manager.cpp progress/constants.cpp progress/g_data.cpp progress/game_dataa.cpp
  progress/game_manager.cpp progress/level.cpp progress/level_content.cpp progress/level_details.cpp)
unity_group(gamecode 13
  progress/level_selection_state.cpp progress/money.cpp progress/owned_hero.cpp progress/progress_keys.cpp
  progress/roster_records.cpp progress/save_file_format.cpp progress/save_system.cpp)

unity_group(platform 0
  platform/animation.cpp platform/audio.cpp platform/audio_clip.cpp platform/audio_system.cpp
  platform/component.cpp platform/content_files.cpp platform/device.cpp)
unity_group(platform 1
  platform/events.cpp platform/game_object.cpp platform/game_services.cpp platform/input.cpp
  platform/input_system.cpp platform/mesh.cpp platform/navigation_agent.cpp platform/navigation_system.cpp)
unity_group(platform 2
  platform/physics.cpp platform/ref.cpp platform/reflection.cpp platform/rendering.cpp
  platform/rendering_quality.cpp)
unity_group(platform 3
  platform/rendering_static_batch.cpp platform/rendering_system.cpp platform/runtime.cpp
  platform/runtime_scenes.cpp platform/scene_builder.cpp platform/scheduler.cpp platform/sequence.cpp
  platform/tag_index.cpp)
unity_group(platform 4
  platform/texture.cpp platform/transform.cpp platform/tween_ease.cpp platform/tween_makers.cpp
  platform/tween_system.cpp platform/ui_canvas.cpp platform/ui_graphics.cpp platform/ui_selectables.cpp)
unity_group(platform 5
  platform/ui_system.cpp platform/kits/aim_assist.cpp platform/kits/car_bumper.cpp
  platform/kits/car_camera.cpp platform/kits/car_controller.cpp platform/kits/car_controls.cpp
  platform/kits/car_engine_sound.cpp)
unity_group(platform 6
  platform/kits/car_entry.cpp platform/kits/face_camera.cpp platform/kits/face_tag.cpp
  platform/kits/follow_bone.cpp platform/kits/follow_camera.cpp platform/kits/input_bindings.cpp
  platform/kits/kit_bullet.cpp)
unity_group(platform 7
  platform/kits/kit_health.cpp platform/kits/minimap.cpp platform/kits/touch_joystick.cpp
  platform/kits/world_probe.cpp)

unity_group(platform_anim 0
  platform/anim/animation_library.cpp platform/anim/animation_machine.cpp platform/anim/clip.cpp
  platform/anim/controller.cpp platform/anim/data_reader.cpp platform/anim/ik.cpp platform/anim/rig.cpp
  platform/anim/skeleton.cpp)

unity_group(platform_base 0
  platform/base/files.cpp platform/base/log.cpp platform/base/math.cpp platform/base/random.cpp)

unity_group(platform_bullet 0
  platform/bullet/body_motion.cpp platform/bullet/contact_reports.cpp platform/bullet/ray_test.cpp
  platform/bullet/shapes.cpp)

unity_group(platform_recast 0
  platform/recast/nav_bake.cpp platform/recast/nav_crowd.cpp platform/recast/nav_crowd_queries.cpp
  platform/recast/nav_geometry.cpp platform/recast/nav_mesh.cpp platform/recast/nav_mesh_file.cpp
  platform/recast/nav_tile_check.cpp)

unity_group("platform_window;platform_window_es" 0
  platform/gl/gl_program.cpp platform/gl/gl_ui_pass.cpp platform/sdl/sdl_window.cpp)

unity_group(platform_window_shared 0
  platform/gl/gl_png.cpp platform/gl/gl_render_backend.cpp platform/gl/gl_resources.cpp
  platform/gl/gl_scene_effects.cpp platform/gl/gl_shadow_map.cpp platform/sdl/android_share.cpp
  platform/sdl/sdl_audio.cpp)
unity_group(platform_window_shared 1
  platform/sdl/sdl_device.cpp platform/sdl/sdl_input.cpp platform/sdl/window_app.cpp)

unity_group(app_objects 0
  app/command_line.cpp app/console.cpp app/console_commands.cpp app/console_input.cpp
  app/console_screenshot.cpp app/console_targets.cpp)

unity_group(test_support 0
  tests/support/runtime_fixture.cpp tests/support/text_metrics.cpp)

unity_group(tests_app 0
  tests/app/console_input_test.cpp tests/app/console_test.cpp)

unity_group(tests_character 0
  tests/character/camera_controller_test.cpp tests/character/car_input_test.cpp
  tests/character/car_physics_test.cpp tests/character/character_interaction_test.cpp)

unity_group(tests_combat 0
  tests/combat/enemy_ai_test.cpp tests/combat/enemy_death_test.cpp tests/combat/fire_and_minimap_test.cpp
  tests/combat/health_controller_test.cpp tests/combat/kit_health_test.cpp
  tests/combat/mission_flow_test.cpp)
unity_group(tests_combat 1
  tests/combat/monster_and_recharge_test.cpp tests/combat/patrol_guard_test.cpp
  tests/combat/pursuit_test.cpp tests/combat/scene_dressing_test.cpp
  tests/combat/simple_enemy_ai_behavior_test.cpp tests/combat/throwing_car_test.cpp
  tests/combat/traffic_city_test.cpp tests/combat/traffic_test.cpp)
unity_group(tests_combat 2
  tests/combat/vehicle_entry_test.cpp tests/combat/weapon_damage_test.cpp)

unity_group(tests_common 0
  tests/common/scene_lookup_test.cpp tests/common/text_format_test.cpp)

unity_group(tests_frontend 0
  tests/frontend/boot_loading_test.cpp tests/frontend/character_selection_test.cpp
  tests/frontend/cosmetics_test.cpp tests/frontend/level_system_test.cpp
  tests/frontend/menu_system_test.cpp tests/frontend/mission_grid_test.cpp
  tests/frontend/mission_menu_test.cpp tests/frontend/scenes_test.cpp)
unity_group(tests_frontend 1
  tests/frontend/screen_layout_test.cpp tests/frontend/social_test.cpp tests/frontend/sounds_test.cpp
  tests/frontend/store_manager_test.cpp tests/frontend/store_system_test.cpp
  tests/frontend/widget_animations_test.cpp)

unity_group(tests_layering 0
  tests/layering/include_order_test.cpp tests/layering/include_rules.cpp)

unity_group(tests_level 0
  tests/level/career_levels_test.cpp tests/level/fair_start_test.cpp tests/level/game_timer_test.cpp
  tests/level/gameplay_handler_test.cpp tests/level/gameplay_scene_test.cpp
  tests/level/hero_controls_test.cpp tests/level/level_panels_test.cpp tests/level/level_spawner_test.cpp)
unity_group(tests_level 1
  tests/level/lift_and_throw_test.cpp tests/level/monster_form_test.cpp
  tests/level/open_world_levels_test.cpp tests/level/open_world_pursuit_test.cpp
  tests/level/presentation_test.cpp tests/level/strike_test.cpp)

unity_group(tests_platform 0
  tests/platform/animation_test.cpp tests/platform/audio_test.cpp tests/platform/input_test.cpp
  tests/platform/kits/car_bumper_test.cpp tests/platform/kits/car_controller_test.cpp
  tests/platform/kits/car_driver_test.cpp tests/platform/kits/car_entry_test.cpp
  tests/platform/kits/car_extras_test.cpp)
unity_group(tests_platform 1
  tests/platform/kits/face_camera_test.cpp tests/platform/kits/hero_motor_test.cpp
  tests/platform/kits/input_bindings_test.cpp tests/platform/kits/kit_bullet_test.cpp
  tests/platform/kits/touch_controls_test.cpp tests/platform/lifecycle_test.cpp)
unity_group(tests_platform 2
  tests/platform/navigation_test.cpp tests/platform/per_run_test.cpp tests/platform/png_decode_test.cpp
  tests/platform/rendering_look_test.cpp tests/platform/rendering_test.cpp tests/platform/scene_data_test.cpp
  tests/platform/sequences_test.cpp)
unity_group(tests_platform 3
  tests/platform/transform_test.cpp tests/platform/tween_test.cpp tests/platform/ui_test.cpp)

unity_group(tests_platform_anim 0
  tests/platform/anim/animation_data_test.cpp tests/platform/anim/animation_machine_test.cpp
  tests/platform/anim/ik_test.cpp)

unity_group(tests_platform_base 0
  tests/platform/base/log_test.cpp tests/platform/base/math_test.cpp tests/platform/base/result_test.cpp
  tests/platform/base/settings_faults_test.cpp)

unity_group(tests_platform_bullet 0
  tests/platform/bullet/bodies_test.cpp tests/platform/bullet/character_test.cpp
  tests/platform/bullet/exact_rays_test.cpp tests/platform/bullet/queries_test.cpp
  tests/platform/bullet/reports_test.cpp)

unity_group(tests_platform_recast 0
  tests/platform/recast/nav_crowd_test.cpp tests/platform/recast/nav_mesh_file_test.cpp
  tests/platform/recast/nav_mesh_test.cpp)

unity_group(tests_progress 0
  tests/progress/level_content_test.cpp tests/progress/money_test.cpp
  tests/progress/save_file_format_test.cpp)

unity_group(window_test_objects 0
  tests/window/car_screens_test.cpp tests/window/command_line_test.cpp tests/window/demo_scene_test.cpp
  tests/window/device_input_test.cpp tests/window/frontend_screens_test.cpp)
unity_group(window_test_objects 1
  tests/window/gameplay_hero_test.cpp tests/window/mission_menu_screens_test.cpp
  tests/window/widgets_test.cpp)
