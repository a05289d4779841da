# The two commands a newcomer needs: `make run` and `make test`. Both install what is missing first.
.PHONY: setup web build run test test-web test-e2e test-native bench format clean

BUILD := build
JOBS := $(shell nproc)

setup:
	scripts/setup

web: setup
	cd web && npm run --silent typecheck && npm run --silent build

build: web
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run

test-web: web
	cd web && npx vitest run --passWithNoTests

test-e2e: build
	cd web && npx playwright test

test-native: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test: test-web test-e2e test-native

bench: build
	bench/run

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) web/dist
