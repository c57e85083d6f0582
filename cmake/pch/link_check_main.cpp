// The program a library is linked into alone, whole, to show that it names every library it
// uses. It is linked, never run.
int main() { return 0; }
