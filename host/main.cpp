// The desktop host program (first form: filled in by the host work).
int main() { return 0; }
