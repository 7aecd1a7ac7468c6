// The numbered sounds of the game: the file of each sound id and whether it is
// music (played on the music player) or an effect.
#include "Sound/SoundTables.h"

// Maps each of the 176 sound ids to the file it plays from. The companion byte table, read by the
// same id, tells music ids (non-zero, giving the music index) from effects (zero). The array is
// sized by NUM_SOUNDS, so the entries must stay in id order, one per id, as the trailing numbers
// show. A left-out entry would shift every later id, and the missing tail would be null pointers.
// Some ids share one file, so that file plays under more than one id. MAPPING_FILE is longer than
// NUM_SOUNDS; its entries past the last id belong to no sound.
const char* const Sound_FileName[NUM_SOUNDS] = {
    "m_title.mp3", // 0
    "m_combat.mp3", // 1
    "m_lvl_vezizo.mp3", // 2
    "m_lvl_kharesh.mp3", // 3
    "m_lvl_ombra.mp3", // 4
    "m_lvl_talveth.mp3", // 5
    "sfx_city_gate_ambiance.mp3", // 6
    "sfx_execution_site_1.mp3", // 7
    "sfx_execution_site_2.mp3", // 8
    "sfx_market_ambiance_1.mp3", // 9
    "sfx_market_ambiance_2.mp3", // 10
    "sfx_port_ambiance_1.mp3", // 11
    "sfx_port_ambiance_2.mp3", // 12
    "sfx_street_ambiance_1.mp3", // 13
    "sfx_temple_ambiance.mp3", // 14
    "sfx_temple_ambiance.mp3", // 15
    "sfx_checkpoint.mp3", // 16
    "sfx_building_collapse.mp3", // 17
    "sfx_spike_trap.mp3", // 18
    "sfx_water_trap.mp3", // 19
    "sfx_wooden_kiosk_break.mp3", // 20
    "sfx_wooden_smallobject_break.mp3", // 21
    "m_dead.mp3", // 22
    "m_escape.mp3", // 23
    "sfx_fire_big.mp3", // 24
    "sfx_fire_medium.mp3", // 25
    "sfx_fire_small.mp3", // 26
    "sfx_camp.mp3", // 27
    "sfx_castle.mp3", // 28
    "sfx_furnace.mp3", // 29
    "sfx_sewer.mp3", // 30
    "sfx_oil_barrel_explosion.mp3", // 31
    "sfx_stone_crackle.mp3", // 32
    "sfx_wood_crackle.mp3", // 33
    "sfx_land_hard_water.mp3", // 34
    "sfx_water_trap_long.mp3", // 35
    "sfx_button.mp3", // 36
    "sfx_ombra_intro.mp3", // 37
    "sfx_vezizo_video_part_1.mp3", // 38
    "sfx_vezizo_video_part_2.mp3", // 39
    "trevasq_logo.mp3", // 40
    "morlavex_logo.mp3", // 41
    "sfx_vezizo_video_music_1.mp3", // 42
    "m_minigame_interrogation.mp3", // 43
    "m_minigame_pickpocketing.mp3", // 44
    "sfx_vezizo_video_music_2.mp3", // 45
    "sfx_vezizo_video_music_3.mp3", // 46
    "sfx_video_intro.mp3", // 47
    "sfx_video_outro.mp3", // 48
    "sfx_boulder.mp3", // 49
    "sfx_fire_flow.mp3", // 50
    "sfx_metal_door_open.mp3", // 51
    "sfx_rockobject_destroyed.mp3", // 52
    "sfx_torture_1.mp3", // 53
    "sfx_torture_2.mp3", // 54
    "sfx_torture_3.mp3", // 55
    "sfx_waterfall.mp3", // 56
    "sfx_wooden_door_open.mp3", // 57
    "sfx_storm_desert.mp3", // 58
    "sfx_storm_wet.mp3", // 59
    "sfx_dummy.mp3", // 60
    "sfx_dummy.mp3", // 61
    "sfx_dummy.mp3", // 62
    "m_minigame_lose.mp3", // 63
    "m_minigame_win.mp3", // 64
    "m_intro_1.mp3", // 65
    "m_intro_2.mp3", // 66
    "m_intro_3.mp3", // 67
    "m_intro_4.mp3", // 68
    "m_intro_5.mp3", // 69
    "sfx_zabrin_dies_argh_1.mp3", // 70
    "sfx_zabrin_dies_argh_2.mp3", // 71
    "sfx_zabrin_dies_argh_3.mp3", // 72
    "sfx_zabrin_dies_argh_4.mp3", // 73
    "sfx_zabrin_fall_dies.mp3", // 74
    "sfx_zabrin_dies_water.mp3", // 75
    "sfx_zabrin_hard_effort1.mp3", // 76
    "sfx_zabrin_hard_effort2.mp3", // 77
    "sfx_zabrin_hurt_1.mp3", // 78
    "sfx_zabrin_hurt_2.mp3", // 79
    "sfx_zabrin_near_dead.mp3", // 80
    "sfx_zabrin_pickup_crate.mp3", // 81
    "sfx_zabrin_sword_dies_1.mp3", // 82
    "sfx_zabrin_sword_dies_2.mp3", // 83
    "sfx_zabrin_sword_dies_3.mp3", // 84
    "sfx_footstep_granit_1.mp3", // 85
    "sfx_footstep_granit_3.mp3", // 86
    "sfx_footstep_grass_2.mp3", // 87
    "sfx_jump_start.mp3", // 88
    "sfx_kick_impact.mp3", // 89
    "sfx_kick_whoosh.mp3", // 90
    "sfx_land_granit.mp3", // 91
    "sfx_land_hard_argh.mp3", // 92
    "sfx_land_hard_granit.mp3", // 93
    "sfx_potion_gurggle.mp3", // 94
    "sfx_wallride_loop.mp3", // 95
    "sfx_quorvanation_exit.mp3", // 96
    "sfx_quorvanation_hit.mp3", // 97
    "sfx_ceramic_jar_break.mp3", // 98
    "sfx_kill_arrow_1.mp3", // 99
    "sfx_kill_arrow_2.mp3", // 100
    "sfx_kill_dagger_1.mp3", // 101
    "sfx_kill_dagger_2.mp3", // 102
    "sfx_kill_sword_1.mp3", // 103
    "sfx_kill_sword_2.mp3", // 104
    "sfx_menu_button.mp3", // 105
    "sfx_menu_click_1.mp3", // 106
    "sfx_menu_click_2.mp3", // 107
    "sfx_menu_click_3.mp3", // 108
    "sfx_menu_confirm.mp3", // 109
    "sfx_menu_infirm.mp3", // 110
    "sfx_unlock.mp3", // 111
    "sfx_drag_object.mp3", // 112
    "sfx_mini_game_confirm.mp3", // 113
    "sfx_guard_fall_ledge_1.mp3", // 114
    "sfx_guard_fall_ledge_2.mp3", // 115
    "sfx_guard_fall_ledge_3.mp3", // 116
    "sfx_guard_fall_ledge_4.mp3", // 117
    "sfx_guard_hurt_1.mp3", // 118
    "sfx_guard_hurt_2.mp3", // 119
    "sfx_guard_hurt_3.mp3", // 120
    "sfx_guard_idle_cough.mp3", // 121
    "sfx_guard_idle_whistle.mp3", // 122
    "sfx_guard_idle_yawn.mp3", // 123
    "sfx_guard_idle_yawn_2.mp3", // 124
    "sfx_guard_idle_yawn_3.mp3", // 125
    "sfx_guard_idle_snoozing.mp3", // 126
    "sfx_guard_sleepy_1.mp3", // 127
    "sfx_guard_sleepy_2.mp3", // 128
    "sfx_guard_sleepy_3.mp3", // 129
    "sfx_npc_falling_1.mp3", // 130
    "sfx_NPC_falling_2.mp3", // 131
    "sfx_npc_falling_3.mp3", // 132
    "sfx_NPC_falling_female_1.mp3", // 133
    "sfx_NPC_falling_female_2.mp3", // 134
    "sfx_NPC_falling_female_3.mp3", // 135
    "sfx_npc_yelling_1.mp3", // 136
    "sfx_NPC_yelling_2.mp3", // 137
    "sfx_NPC_yelling_3.mp3", // 138
    "sfx_pendulum_chain.mp3", // 139
    "sfx_push_object_metal.mp3", // 140
    "sfx_put_down_crate.mp3", // 141
    "sfx_snake_hiss.mp3", // 142
    "sfx_snake_dies.mp3", // 143
    "sfx_arrow_swoosh_1.mp3", // 144
    "sfx_arrow_swoosh_2.mp3", // 145
    "sfx_arrow_swoosh_3.mp3", // 146
    "sfx_crossbow_fire_1.mp3", // 147
    "sfx_crossbow_fire_2.mp3", // 148
    "sfx_draw_sword_1.mp3", // 149
    "sfx_draw_sword_2.mp3", // 150
    "sfx_draw_sword_3.mp3", // 151
    "sfx_draw_sword_4.mp3", // 152
    "sfx_explosive_bombs.mp3", // 153
    "sfx_fireball_loop.mp3", // 154
    "sfx_fireball_expl.mp3", // 155
    "sfx_grapling_hook.mp3", // 156
    "sfx_sheate_sword_1.mp3", // 157
    "sfx_sheate_sword_2.mp3", // 158
    "sfx_sheate_sword_3.mp3", // 159
    "sfx_sheate_sword_4.mp3", // 160
    "sfx_smoke_bomb.mp3", // 161
    "sfx_sword_spar_1.mp3", // 162
    "sfx_sword_spar_2.mp3", // 163
    "sfx_sword_spar_3.mp3", // 164
    "sfx_sword_spar_4.mp3", // 165
    "sfx_sword_woosh_1.mp3", // 166
    "sfx_sword_woosh_2.mp3", // 167
    "sfx_sword_woosh_3.mp3", // 168
    "sfx_sword_woosh_4.mp3", // 169
    "sfx_sword_whoosh_low.mp3", // 170
    "sfx_sword_whoosh_high.mp3", // 171
    "sfx_sword_hit_1.mp3", // 172
    "sfx_sword_hit_2.mp3", // 173
    "sfx_sword_hit_3.mp3", // 174
    "sfx_sword_block.mp3", // 175
};

// 0: an effect; otherwise the music index of a music id.
const u8 MAPPING_FILE[MAPPING_FILE_SIZE] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
    0, 0, 0, 0, 0, 0, 18, 19, 0, 0, 0, 20, 21, 22, 23, 0,
    0, 0, 0, 0, 0, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,
    35, 0, 0, 0, 0, 0, 0, 0, 0, 0, 36, 37, 0, 0, 0, 38,
    39, 40, 41, 42, 43, 44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
