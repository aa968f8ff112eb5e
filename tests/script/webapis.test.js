// What every browser has beside the language. The browser engine, whose own it is there, says that the rows are right.
/** @returns {any} */
const thrown = (/** @type {() => unknown} */ action) => {
    try {
        return action();
    } catch (error) {
        const { name, code } = /** @type {DOMException} */ (error);
        return [name, code, error instanceof DOMException, error instanceof Error];
    }
};
const heard = (/** @type {(target: EventTarget, note: (what: unknown) => void) => void} */ action) => {
    /** @type {unknown[]} */
    const notes = [];
    action(new EventTarget(), (what) => notes.push(what));
    return notes;
};
const bytes = (/** @type {ArrayLike<number>} */ array) => Array.from(array);
const circle = () => {
    /** @type {any} */
    const one = { when: new Date(5), map: new Map([[1, { set: new Set(["a"]) }]]), bytes: new Uint8Array([1, 2]), error: new RangeError("r") };
    one.self = one;
    return one;
};

await check([
    ["an address, resolved", () => new URL("../b c?x=1&x=2#h", "HTTPS://user:p%20w@EXAMPLE.com:443/a/c/d").href,
        "https://user:p%20w@example.com/a/b%20c?x=1&x=2#h"],
    ["its parts", () => {
        const { protocol, host, port, pathname, search, hash, origin } = new URL("http://h:81/p?q#f");
        return [protocol, host, port, pathname, search, hash, origin];
    }, ["http:", "h:81", "81", "/p", "?q", "#f", "http://h:81"]],
    ["a name that is not Latin", () => new URL("http://bücher.example/").hostname, "xn--bcher-kva.example"],
    ["an address of IPv6", () => new URL("http://[0:0::1]/").host, "[::1]"],
    ["no address", () => thrown(() => new URL("/a"))[0], "TypeError"],
    ["its query follows", () => {
        const url = new URL("http://h/?a=1");
        url.searchParams.append("b", "ä &");
        url.searchParams.delete("a");
        return url.href;
    }, "http://h/?b=%C3%A4+%26"],
    ["a query of an object", () => [...new URLSearchParams({ b: "2", a: "1 +" })], [["b", "2"], ["a", "1 +"]]],
    ["text as UTF-8", () => bytes(new TextEncoder().encode("a€😀\ud800")), [97, 226, 130, 172, 240, 159, 152, 128, 239, 191, 189]],
    ["into what there is", () => {
        const space = new Uint8Array(5);
        const { read, written } = new TextEncoder().encodeInto("a😀b", space.subarray(0, 4));
        return [read, written, bytes(space)];
    }, [1, 1, [97, 0, 0, 0, 0]]],
    ["UTF-8 as text, in pieces", () => {
        const decoder = new TextDecoder();
        return decoder.decode(new Uint8Array([0xf0, 0x9f]), { stream: true }) + decoder.decode(new Uint8Array([0x98, 0x80]));
    }, "😀"],
    ["what is no UTF-8", () => new TextDecoder().decode(new Uint8Array([0xe2, 0x82, 0x41, 0xff])), "\ufffdA\ufffd"],
    ["the same, refused", () => thrown(() => new TextDecoder("utf-8", { fatal: true }).decode(new Uint8Array([0xff])))[0], "TypeError"],
    ["other encodings", () => ["windows-1252", "utf-16le", "shift_jis"].map((name) =>
        new TextDecoder(name).decode(new Uint8Array([0x82, 0xa0]))), ["\u201a\u00a0", "\ua082", "\u3042"]],
    ["base64", () => [btoa("\u00ff\u0000a"), atob(" /wBh "), thrown(() => btoa("€")), thrown(() => atob("a"))],
        ["/wBh", "\u00ff\u0000a", ["InvalidCharacterError", 5, true, true], ["InvalidCharacterError", 5, true, true]]],
    ["random bytes", () => {
        const array = new Uint16Array(1024).subarray(1, 1001);
        return crypto.getRandomValues(array) === array && new Set(array).size > 900 && new Uint16Array(array.buffer)[0] === 0
            && new Uint16Array(array.buffer)[1001] === 0;
    }, true],
    ["too many", () => thrown(() => crypto.getRandomValues(new Uint8Array(65537))), ["QuotaExceededError", 22, true, true]],
    ["no integers", () => thrown(() => crypto.getRandomValues(/** @type {any} */ (new Float32Array(1)))), ["TypeMismatchError", 17, true, true]],
    ["time goes on", async () => {
        const before = performance.now();
        await new Promise((resolve) => setTimeout(resolve, 20));
        return performance.now() - before >= 19 && Math.abs(performance.timeOrigin + performance.now() - Date.now()) < 60_000;
    }, true],
    ["marks", () => {
        performance.mark("one");
        performance.measure("from one", "one");
        const [{ name, entryType }] = performance.getEntriesByType("measure");
        performance.clearMarks();
        return [name, entryType, performance.getEntriesByName("one").length, thrown(() => performance.measure("m", "one"))];
    }, ["from one", "measure", 0, ["SyntaxError", 12, true, true]]],
    ["listeners, in order", () => heard((target, note) => {
        const twice = (/** @type {any} */ event) => note(event.detail);
        target.addEventListener("x", twice, { once: true });
        target.addEventListener("x", twice);
        target.addEventListener("x", { handleEvent: (event) => note([event.type, event.target === target, event.eventPhase]) });
        target.addEventListener("x", (event) => event.stopImmediatePropagation());
        target.addEventListener("x", () => note("never"));
        target.dispatchEvent(new CustomEvent("x", { detail: 7 }));
        target.dispatchEvent(new CustomEvent("x", { detail: 8 }));
    }), [7, ["x", true, 2], ["x", true, 2]]],
    ["listeners that remove and prevent", () => heard((target, note) => {
        const gone = () => note("never");
        target.addEventListener("x", (event) => {
            target.removeEventListener("x", gone);
            event.preventDefault();
        });
        target.addEventListener("x", gone);
        note(target.dispatchEvent(new Event("x", { cancelable: true })));
        note(target.dispatchEvent(new Event("x")));
    }), [false, true]],
    ["an event within its own", () => heard((target, note) => {
        target.addEventListener("x", (event) => note(thrown(() => target.dispatchEvent(event))));
        target.dispatchEvent(new Event("x"));
    }), [["InvalidStateError", 11, true, true]]],
    ["a class of the page's", () => {
        class Model extends EventTarget {
            value = 1;
        }
        return heard((_, note) => {
            const model = new Model();
            model.addEventListener("change", (event) => note(/** @type {Model} */ (event.target).value));
            model.dispatchEvent(new Event("change"));
        });
    }, [1]],
    ["what is aborted", () => heard((_, note) => {
        const controller = new AbortController();
        const { signal } = controller;
        signal.onabort = (event) => note([event.type, signal.aborted]);
        controller.abort();
        controller.abort();
    }), [["abort", true]]],
    ["no signal by hand", () => thrown(() => Reflect.construct(AbortSignal, []))[0], "TypeError"],
    ["an object of theirs is no data", () => NovaExtension.Crypto.c64Encode(/** @type {any} */ (new URL("http://h/"))),
        refusal(1, "argument 1: a URL can not be passed")],
    ["a page may have its own", () => {
        const own = class URL { };
        Object.assign(globalThis, { URL: own });
        return URL === /** @type {unknown} */ (own) && new URLSearchParams("a").has("a");
    }, true],
    ...bare(
        ["why it was aborted", () => {
            const controller = new AbortController();
            const both = AbortSignal.any([controller.signal, new AbortController().signal]);
            controller.abort();
            return [/** @type {any} */ (both.reason).name, thrown(() => both.throwIfAborted()), AbortSignal.abort(5).reason];
        }, ["AbortError", ["AbortError", 20, true, true], 5]],
        ["a listener until then", () => heard((target, note) => {
            const controller = new AbortController();
            target.addEventListener("x", () => note("heard"), { signal: controller.signal });
            target.dispatchEvent(new Event("x"));
            controller.abort();
            target.dispatchEvent(new Event("x"));
        }), ["heard"]],
        ["aborted in time", async () => {
            const keep = setTimeout(() => 0, 60_000); // which the signal does not
            const signal = AbortSignal.timeout(5);
            await new Promise((resolve) => signal.addEventListener("abort", resolve));
            clearTimeout(keep);
            return signal.reason.name;
        }, "TimeoutError"],
        ["a copy of nearly all", () => {
            const one = circle();
            const copy = structuredClone(one);
            return [copy !== one, copy.self === copy, copy.when.getTime(), copy.map.get(1).set.has("a"), bytes(copy.bytes),
                copy.error instanceof RangeError && copy.error.message];
        }, [true, true, 5, true, [1, 2], "r"]],
        ["no copy of functions", () => thrown(() => structuredClone({ deep: [() => 0] })), ["DataCloneError", 25, true, true]],
        ["an identifier", () => /^[\da-f]{8}-[\da-f]{4}-4[\da-f]{3}-[89ab][\da-f]{3}-[\da-f]{12}$/.test(crypto.randomUUID()), true],
    ),
]);
exit(failures ? 1 : 0);
