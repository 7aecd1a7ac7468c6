// The characters' appearances: which sub-meshes of the shared human model make a
// look, the material the body is drawn with, and one texture swapped for another.
#pragma once

enum CLOTHES {
    CLOTHES_ZABRIN = 0,
    CLOTHES_GUARD1,
    CLOTHES_GUARD2,
    CLOTHES_PEASANT1,
    CLOTHES_WOMAN1,
    CLOTHES_VELKO,
    CLOTHES_MIRTAN,
    CLOTHES_ULDANE,
    CLOTHES_CELO,
    CLOTHES_BRUVEN,
    CLOTHES_PELLAN,
    CLOTHES_ISMETH,
    CLOTHES_HOSTRAL,
    CLOTHES_DRAVEL,
    CLOTHES_TARVO,
    CLOTHES_CAPTAIN,
    CLOTHES_ELITE,
    CLOTHES_KNIGHT,
    CLOTHES_ARCHER,
    CLOTHES_SWORDGUY,
    CLOTHES_MONK,
    CLOTHES_LEAD_MONK,
    CLOTHES_WOMAN2,
    CLOTHES_PEASANT2,
    CLOTHES_WOMAN3,
    CLOTHES_PEASANT3,
    CLOTHES_BEDUIN1,
    CLOTHES_MUSICIAN1,
    CLOTHES_MUSICIAN2,
    CLOTHES_ELITE_QUORVAN,
    CLOTHES_ZABRIN_FOR_NPC,
    CLOTHES_MUSLIM,
    CLOTHES_YSEL,
    CLOTHES_GRENARDIER,
    CLOTHES_ELITE_QUORVAN2,
    CLOTHES_AXEGUY_GENERIC,
    CLOTHES_CHARGER_GENERIC,
    CLOTHES_CORRIN_M41,
    CLOTHES_COUNT
};

struct APPEARENCE {
    int wp_appearance_type;
    // Sub-meshes mesh_start .. mesh_start + mesh_num - 1 of the model.
    int mesh_start;
    int mesh_num;
    int material_id;
    // When they differ, texture tex_id_old is replaced by text_id_new.
    int tex_id_old;
    int text_id_new;
};

extern const APPEARENCE g_clothes_table[CLOTHES_COUNT];
