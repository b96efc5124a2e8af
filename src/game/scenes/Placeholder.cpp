namespace vexgame { int placeholder = 0; }
