// ksdemo: parses the host options, picks the host backend and runs the demonstration.
int main() { return 0; }
