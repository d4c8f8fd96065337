// What a run's wall time is measured against: starting a process at all.
int main() {}
