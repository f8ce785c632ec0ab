#pragma once
// The growth curves of a role's skill with one weapon type.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class RoleSkillInfo : public StaticTableRecord<RoleSkillInfo> {
public:
    static constexpr const char* kFile = "static_table_role_skill.csv";
    static constexpr const char* kUpdateKey = "roleSkill";
    static constexpr size_t kCells = 8;

    RoleSkillInfo() = default;
    explicit RoleSkillInfo(const std::string& line);
    explicit RoleSkillInfo(table::JsonFields& json);
    std::string toLine() const;
    auto fields() const { return std::tie(id, proportional, pMax, upBase, typeData); }

    using StaticTableRecord::rebuildInfo;

    // proportional + upBase x (count / typeData), at most pMax; the step is
    // 0 while typeData is 0.
    float getProportionalByData(int count) const;

    int id = -1;
    float proportional = 0;  // factor at step 0
    float pMax = 0;          // cap of the factor
    float upBase = 0;        // factor added per step
    int typeData = 0;        // count per step
};
