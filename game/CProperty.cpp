/*
 * Keeps a global registry of tuning properties: each constructed property appends itself to one
 * shared array, and static cursors pick a category and a property for a debug screen to step
 * through, raise and lower. The category cursor and the property cursor move independently:
 * NextCategory and PrevCategory leave the property cursor where it was, so GoToFirstProperty is
 * what lands it inside the new category. Every raise or lower is clamped to that property's min
 * and max.
 */
#include "CProperty.h"

// Indexed by category number; the category cursor only moves modulo NUM_CATEGORIES, so
// GetCurrentCategoryName stays inside this table.
const char* const s_categoryNames[CProperty::NUM_CATEGORIES] = {
    "General", "Camera Movement", "Zabrin", "Hero Attack", "Next Level",
    "Target position", "Combat", "Shield Guy", "Visibility",
};

CProperty** CProperty::s_props = nullptr;
int CProperty::s_numProps = 0;
int CProperty::s_currentProperty = 0;
int CProperty::s_currentCategory = 0;
int** CProperty::s_displayValues = nullptr;

CProperty::CProperty(int category_, const char* name_, const char* var_name_, int def_, int step_, int min_, int max_)
    : val(def_), name(name_), var_name(var_name_), category(category_), def(def_), step(step_), min(min_), max(max_)
{
    // The first constructor allocates the array, so properties built during static initialization
    // can still register.
    if (!s_props)
        s_props = new CProperty*[MAX_PROPERTIES];
    // Past MAX_PROPERTIES (200) the object still holds its values, but the debug screen cannot
    // reach it.
    if (!s_props || s_numProps >= MAX_PROPERTIES)
        return;
    s_props[s_numProps++] = this;
    // Each registration moves the cursor back to the first property of the current category.
    GoToFirstProperty();
}

int CProperty::GoToFirstProperty()
{
    // With no property in the current category, the cursor falls back to index 0, which belongs to
    // another category.
    s_currentProperty = 0;
    for (int i = 0; i < s_numProps; ++i) {
        if (s_props[i]->category == s_currentCategory) {
            s_currentProperty = i;
            break;
        }
    }
    return s_currentProperty;
}

int CProperty::Step(int direction, bool useCurrentCategory)
{
    if (s_numProps == 0)
        return s_currentProperty;
    int start = s_currentProperty;
    do {
        // Adding s_numProps keeps the index non-negative when stepping back: with 5 properties,
        // from 0, (0 - 1 + 5) % 5 = 4.
        s_currentProperty = (s_currentProperty + direction + s_numProps) % s_numProps;
    } while (useCurrentCategory && s_props[s_currentProperty]->category != s_currentCategory && s_currentProperty != start);
    return s_currentProperty;
}

int CProperty::NextProperty(bool useCurrentCategory)
{
    return Step(1, useCurrentCategory);
}

int CProperty::PrevProperty(bool useCurrentCategory)
{
    return Step(-1, useCurrentCategory);
}

CProperty* CProperty::GetCurrentProp()
{
    // Null only when the registry is empty.
    return s_currentProperty < s_numProps ? s_props[s_currentProperty] : nullptr;
}

int CProperty::IncCurrent()
{
    CProperty* p = GetCurrentProp();
    if (!p)
        return 0;
    // Example: val 95, step 10, max 100 gives 100.
    p->val = p->val + p->step > p->max ? p->max : p->val + p->step;
    return p->val;
}

int CProperty::DecCurrent()
{
    CProperty* p = GetCurrentProp();
    if (!p)
        return 0;
    p->val = p->val - p->step < p->min ? p->min : p->val - p->step;
    return p->val;
}

int CProperty::NextCategory()
{
    s_currentCategory = (s_currentCategory + 1) % NUM_CATEGORIES;
    return s_currentCategory;
}

int CProperty::PrevCategory()
{
    // From category 0 this gives (0 + 8) % 9 = 8.
    s_currentCategory = (s_currentCategory + NUM_CATEGORIES - 1) % NUM_CATEGORIES;
    return s_currentCategory;
}

const char* CProperty::GetCurrentCategoryName()
{
    return s_categoryNames[s_currentCategory];
}

void CProperty::AddDisplayValue(const char*, int*) {}

void CProperty::RemoveDisplayValue(int*) {}

void CProperty::ReleaseMemory()
{
    // The registry owns the properties it holds.
    for (int i = 0; i < s_numProps; ++i)
        delete s_props[i];
    delete[] s_props;
    s_props = nullptr;
    s_numProps = 0;
    // The category cursor is kept.
    s_currentProperty = 0;
    delete[] s_displayValues;
    s_displayValues = nullptr;
}
