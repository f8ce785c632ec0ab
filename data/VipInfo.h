#pragma once
// The VIP levels. Loaded with the other tables; nothing reads them further.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class VipInfo : public StaticTableRecord<VipInfo> {
public:
    static constexpr const char* kFile = "static_table_vip.csv";
    static constexpr size_t kCells = 3;

    VipInfo() = default;
    explicit VipInfo(const std::string& line);
    auto fields() const { return std::tie(id, column1, column2); }

    int id = -1;
    int column1 = 0;
    int column2 = 0;
};
