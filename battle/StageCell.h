#pragma once
// The cell a battle board hands out to the callables it gives others (a
// server answer, a gun's or the running data's call): it names the board
// from init until the board leaves the stage or is destroyed, and is empty
// from then on, so a late call finds no board. Unlike engine::NodeHandle it
// names the board before it first enters the stage too. Main thread only.

#include <functional>
#include <memory>
#include <utility>

template <class Board>
class StageCell {
public:
    // Names board, in a new cell.
    void open(Board* board) { _cell = std::make_shared<Board*>(board); }
    // Empties the cell for every holder of a copy.
    void close() {
        if (_cell) *_cell = nullptr;
    }
    // The copy to capture: *copy is the board, or null once it has gone.
    const std::shared_ptr<Board*>& share() const { return _cell; }
    // A callable running (board->*call)(arguments) while the cell names
    // the board; nothing before open or once the board has gone.
    template <class... Args>
    std::function<void(Args...)> whileHere(void (Board::*call)(Args...)) const {
        return [cell = _cell, call](Args... args) {
            if (cell && *cell) ((*cell)->*call)(std::forward<Args>(args)...);
        };
    }

private:
    std::shared_ptr<Board*> _cell;
};
