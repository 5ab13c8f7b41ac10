# The targets a person types. Everything else is CMake's business.
#   make run    install what is missing, build, start the demonstration program
#   make test   install what is missing, build with the sanitizers and run every test, then build
#               the optimised program and run the end-to-end tests with it
#   make bench  build optimised and run every benchmark
#   make fuzz   build the fuzz targets with clang
#   make clean  remove the build folders

JOBS   ?= $(shell nproc)
CMAKE  ?= cmake
GEN    := -G Ninja

.PHONY: all deps build build-san run test test-san test-e2e bench fuzz clean format

all: build

deps:
	@tools/install-deps

build: deps
	@$(CMAKE) -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build build -j $(JOBS)

build-san: deps
	@$(CMAKE) -S . -B build-san $(GEN) -DCMAKE_BUILD_TYPE=Debug -DFW_SANITIZE=ON -DFW_BENCH=OFF >/dev/null
	@$(CMAKE) --build build-san -j $(JOBS)

run: build
	@build/bin/formwright

test-san: build-san
	@ctest --test-dir build-san -LE e2e --output-on-failure -j $(JOBS)

# The end-to-end tests need only their own programs and the demonstration program optimised; the
# unit tests already ran in build-san.
test-e2e: deps
	@$(CMAKE) -S . -B build $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build build -j $(JOBS) --target e2e_window e2e_designer formwright
	@ctest --test-dir build -L e2e --output-on-failure --no-tests=ignore

test: test-san test-e2e

bench: build
	@set -e; for b in build/bin/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

fuzz: deps
	@$(CMAKE) -S . -B build-fuzz $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFW_FUZZ=ON -DFW_BENCH=OFF \
	  -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
	@$(CMAKE) --build build-fuzz -j $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-san build-fuzz
