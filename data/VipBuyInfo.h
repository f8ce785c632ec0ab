#pragma once
// The VIP offers. Loaded with the other tables; nothing reads them further.

#include <string>
#include <tuple>

#include "data/StaticTableRecord.h"

class VipBuyInfo : public StaticTableRecord<VipBuyInfo> {
public:
    static constexpr const char* kFile = "static_table_vipbuy.csv";
    static constexpr size_t kCells = 7;

    VipBuyInfo() = default;
    explicit VipBuyInfo(const std::string& line);
    auto fields() const { return std::tie(id, column1, column2, column3, column4, column5, column6); }

    int id = -1;
    int column1 = 0;
    std::string column2;
    int column3 = 0;
    float column4 = 0;  // the cell divided by 10000
    int column5 = 0;
    int column6 = 0;
};
