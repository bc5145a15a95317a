// What the page's bench and its browser tests both know of a load: the prompt the
// program writes first, and how the bytes a load transfers are counted.
export const PROMPT = 'Zadejte a,b:';

// Counts, from now on, the bytes the page's loads transfer as the network carries
// them (compressed, with their HTTP headers), with the browser's cache off. Returns
// the DevTools session, for other settings, and the count so far.
export async function countTransferred(page) {
  const session = await page.context().newCDPSession(page);
  await session.send('Network.enable');
  await session.send('Network.setCacheDisabled', { cacheDisabled: true });
  let transferred = 0;
  session.on('Network.loadingFinished', (event) => { transferred += event.encodedDataLength; });
  return { session, transferred: () => transferred };
}
