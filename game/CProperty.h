// A registry of named integer tuning values in nine categories, for a debug
// screen to step through and change.
#pragma once

class CProperty {
public:
    enum { MAX_PROPERTIES = 200, NUM_CATEGORIES = 9 };

    // Registers the property; the registry holds at most MAX_PROPERTIES.
    CProperty(int category, const char* name, const char* var_name, int def, int step, int min, int max);

    static int GoToFirstProperty();
    static int NextProperty(bool useCurrentCategory);
    static int PrevProperty(bool useCurrentCategory);
    static int IncCurrent();
    static int DecCurrent();
    static CProperty* GetCurrentProp();
    static int NextCategory();
    static int PrevCategory();
    static const char* GetCurrentCategoryName();
    // Values for a debug screen to show beside the registry: neither keeps anything.
    static void AddDisplayValue(const char* name, int* value);
    static void RemoveDisplayValue(int* value);
    // Deletes every property, the registry and the display values.
    static void ReleaseMemory();

    int val;
    const char* name;
    const char* var_name;
    int category;
    int def;
    int step;
    int min, max;

    static CProperty** s_props;
    static int s_numProps;
    static int s_currentProperty;
    static int s_currentCategory;
    // Never allocated: no display value is kept.
    static int** s_displayValues;

private:
    static int Step(int direction, bool useCurrentCategory);
};

extern const char* const s_categoryNames[CProperty::NUM_CATEGORIES];
